#include "prefix_dpi.h"

namespace winlaunch {
namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

bool SetLogPixels(DWORD dpi) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG status = RegSetValueExW(key, kLogPixels, 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void RemoveLogPixels() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, kLogPixels);
    RegCloseKey(key);
}

}  // namespace

std::optional<DWORD> PrefixLogPixels() {
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, &type, &value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

PrefixDpi::PrefixDpi(DWORD dpi) : before_(PrefixLogPixels()), ok_(SetLogPixels(dpi)) {}

PrefixDpi::~PrefixDpi() {
    if (!ok_) return;
    if (before_) SetLogPixels(*before_);
    else RemoveLogPixels();
}

}  // namespace winlaunch
