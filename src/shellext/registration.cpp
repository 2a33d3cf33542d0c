#include "shellext/registration.h"

#include "shellext/class_ids.h"

namespace shellext {
namespace {

const std::wstring kClasses = L"Software\\Classes\\";
const std::wstring kClsidKey = kClasses + L"CLSID";
const std::wstring kBotKey = kClasses + L".bot";
const std::wstring kShellExKey = kBotKey + L"\\ShellEx";
const std::wstring kPreviewHandlersKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\PreviewHandlers";

HRESULT FromStatus(LSTATUS status) {
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK
                                                                     : HRESULT_FROM_WIN32(status);
}

HRESULT Write(HKEY root, const RegEntry& e) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(root, e.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    // The length counts the NUL after the text.
    status = RegSetValueExW(key, e.name.empty() ? nullptr : e.name.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(e.data.c_str()),
                            static_cast<DWORD>((e.data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return HRESULT_FROM_WIN32(status);
}

// The key's default value, or "" when it has none (or no key).
std::wstring DefaultValue(HKEY root, const std::wstring& subKey) {
    wchar_t data[64] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegGetValueW(root, subKey.c_str(), nullptr, RRF_RT_REG_SZ, &type, data, &size) !=
        ERROR_SUCCESS)
        return {};
    return data;
}

// Deletes the key when it holds neither values nor keys.
HRESULT DeleteIfEmpty(HKEY root, const std::wstring& subKey) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS) return FromStatus(status);
    DWORD keys = 0, values = 0;
    status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    if (keys != 0 || values != 0) return S_OK;
    return FromStatus(RegDeleteKeyW(root, subKey.c_str()));
}

HRESULT DeleteValue(HKEY root, const std::wstring& subKey, const std::wstring& name) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_SET_VALUE, &key);
    if (status != ERROR_SUCCESS) return FromStatus(status);
    status = RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
    return FromStatus(status);
}

}  // namespace

std::vector<RegEntry> RegistrationEntries(const std::wstring& dllPath) {
    const std::wstring thumbnail = GuidText(kThumbnailProviderClsid);
    const std::wstring preview = GuidText(kPreviewHandlerClsid);
    const std::wstring thumbnailKey = kClsidKey + L"\\" + thumbnail;
    const std::wstring previewKey = kClsidKey + L"\\" + preview;
    return {
        {thumbnailKey, L"", kThumbnailProviderName},
        {thumbnailKey + L"\\InprocServer32", L"", dllPath},
        {thumbnailKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {previewKey, L"", kPreviewHandlerName},
        {previewKey, L"AppID", kPreviewHostAppId},
        {previewKey + L"\\InprocServer32", L"", dllPath},
        {previewKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {kShellExKey + L"\\" + kThumbnailSlot, L"", thumbnail},
        {kShellExKey + L"\\" + kPreviewSlot, L"", preview},
        {kPreviewHandlersKey, preview, kPreviewHandlerName},
    };
}

HRESULT RegisterServer(HKEY root, const std::wstring& dllPath) {
    for (const RegEntry& e : RegistrationEntries(dllPath))
        if (const HRESULT hr = Write(root, e); FAILED(hr)) return hr;
    return S_OK;
}

HRESULT UnregisterServer(HKEY root) {
    HRESULT result = S_OK;
    auto note = [&result](HRESULT hr) {
        if (SUCCEEDED(result)) result = hr;
    };
    for (const CLSID& clsid : {kThumbnailProviderClsid, kPreviewHandlerClsid})
        note(FromStatus(RegDeleteTreeW(root, (kClsidKey + L"\\" + GuidText(clsid)).c_str())));
    // A slot that another handler has taken over since is theirs now.
    const std::pair<const wchar_t*, const CLSID*> slots[] = {
        {kThumbnailSlot, &kThumbnailProviderClsid}, {kPreviewSlot, &kPreviewHandlerClsid}};
    for (auto [slot, clsid] : slots) {
        const std::wstring key = kShellExKey + L"\\" + slot;
        if (lstrcmpiW(DefaultValue(root, key).c_str(), GuidText(*clsid).c_str()) == 0)
            note(FromStatus(RegDeleteTreeW(root, key.c_str())));
    }
    note(DeleteValue(root, kPreviewHandlersKey, GuidText(kPreviewHandlerClsid)));
    for (const std::wstring& key : {kShellExKey, kBotKey, kClsidKey, kPreviewHandlersKey})
        note(DeleteIfEmpty(root, key));
    return result;
}

}  // namespace shellext
