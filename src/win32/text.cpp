#include "win32/text.h"

#include <windows.h>

namespace win32 {
namespace {

// The wide text, or false when the code page has no character for a byte and flags ask
// that such a byte fail.
bool Convert(std::string_view ansi, DWORD flags, std::wstring& wide) {
    wide.clear();
    if (ansi.empty()) return true;
    const int size = static_cast<int>(ansi.size());
    const int n = MultiByteToWideChar(CP_ACP, flags, ansi.data(), size, nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_ACP, flags, ansi.data(), size, wide.data(), n);
    return true;
}

}  // namespace

std::wstring WideFromAnsi(std::string_view ansi) {
    std::wstring wide;
    Convert(ansi, 0, wide);
    return wide;
}

std::optional<std::wstring> WideFromAnsiExactly(std::string_view ansi) {
    std::wstring wide;
    if (!Convert(ansi, MB_ERR_INVALID_CHARS, wide)) return std::nullopt;
    return wide;
}

}  // namespace win32
