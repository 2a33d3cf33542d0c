#include "win32/text.h"

#include <windows.h>

namespace win32 {
namespace {

std::optional<std::wstring> Convert(std::string_view ansi, DWORD flags) {
    if (ansi.empty()) return std::wstring();
    const int size = static_cast<int>(ansi.size());
    const int n = MultiByteToWideChar(CP_ACP, flags, ansi.data(), size, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, flags, ansi.data(), size, wide.data(), n);
    return wide;
}

}  // namespace

std::wstring WideFromAnsi(std::string_view ansi) { return Convert(ansi, 0).value_or(L""); }

std::optional<std::wstring> WideFromAnsiExactly(std::string_view ansi) {
    return Convert(ansi, MB_ERR_INVALID_CHARS);
}

}  // namespace win32
