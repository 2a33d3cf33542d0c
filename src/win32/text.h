// Text in the system's ANSI code page as the wide text of the Win32 calls. (UTF-8 and
// UTF-16 into each other, which the portable core also needs, are text/utf.h.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// Each byte as the character it stands for in the ANSI code page; ASCII as it is. A byte
// that stands for none (a lead byte without its trail byte) is the code page's default
// character: for text to show.
std::wstring WideFromAnsi(std::string_view ansi);

// The same, but none when a byte stands for no character: for text that must come back as
// it went, such as a path.
std::optional<std::wstring> WideFromAnsiExactly(std::string_view ansi);

}  // namespace win32
