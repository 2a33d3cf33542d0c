// The text of the ".bot" View command, and the directory of the running program it points
// into. Texts are bytes in the system's ANSI code page, as the ANSI registry calls take them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mdlAssociate {

// The program's file name in the command, whatever the running file is called.
inline constexpr std::string_view kProgramFileName = "kolvane.exe";

// The command: directory\kolvane.exe between double quotes, a blank, then " %1" between
// double quotes. The directory goes in as it is, nothing removed or added, so one that
// already ends in a backslash gives two in a row.
std::string ViewCommand(std::string_view directory);

// The directory of a file from its full path: everything before the last backslash
// ("C:\Bots\kolvane.exe" gives "C:\Bots", "C:\kolvane.exe" gives "C:"), so that the
// directory, a backslash and the file name give the path back exactly. Nothing when the
// path holds no backslash.
std::optional<std::string> DirectoryOf(std::string_view path);
std::optional<std::wstring> DirectoryOf(std::wstring_view path);

// Room for the longest path Windows allows (32,767 UTF-16 units and the NUL) in any ANSI
// code page, UTF-8 included (up to 3 bytes a unit).
inline constexpr std::size_t kPathBufferLimit = 3 * 32768;

// Reads a text through fill(buffer, size), which behaves as GetModuleFileName does: it
// writes at most size characters and returns how many it wrote before the NUL, size itself
// when the text did not fit (with or without a NUL), or 0 when it failed. The buffer starts
// at firstSize characters and doubles up to kPathBufferLimit, so a long path is read whole;
// a text cut short is never returned: nothing when fill fails, or the text does not fit
// even the largest buffer.
template <class Char, class Fill>
std::optional<std::basic_string<Char>> ReadUntruncated(Fill fill, std::size_t firstSize = 260) {
    std::basic_string<Char> buffer;
    for (std::size_t size = std::clamp<std::size_t>(firstSize, 1, kPathBufferLimit);;
         size = std::min(2 * size, kPathBufferLimit)) {
        buffer.assign(size, Char{});
        std::size_t length = fill(buffer.data(), size);
        if (length == 0) return std::nullopt;
        if (length < size) {
            buffer.resize(length);
            return buffer;
        }
        if (size == kPathBufferLimit) return std::nullopt;
    }
}

}  // namespace mdlAssociate
