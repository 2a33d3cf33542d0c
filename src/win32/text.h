// Text in the system's ANSI code page as the wide text of the Win32 calls. (UTF-8 and
// UTF-16 into each other, which the portable core also needs, are text/utf.h.)
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// Each byte as the character it stands for in the ANSI code page; ASCII as it is.
std::wstring WideFromAnsi(std::string_view ansi);

}  // namespace win32
