#include "explorer.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include <vector>

#include "launch.h"
#include "shellext/class_ids.h"

namespace explorer {
namespace {

const std::wstring kClasses = L"Software\\Classes\\";

// The keys the DLL registers under Software\Classes that Explorer's lookups read.
std::vector<std::wstring> LookupKeys() {
    using namespace shellext;
    return {kClasses + L"CLSID\\" + GuidText(kThumbnailProviderClsid),
            kClasses + L"CLSID\\" + GuidText(kPreviewHandlerClsid),
            kClasses + L".bot\\ShellEx\\" + kThumbnailSlot,
            kClasses + L".bot\\ShellEx\\" + kPreviewSlot};
}

void DeleteIfEmpty(HKEY root, const std::wstring& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD keys = 1, values = 1;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (keys == 0 && values == 0) RegDeleteKeyW(root, subKey.c_str());
}

std::string Quote(const std::string& bytes) {
    return "\"" + Escaped(bytes) + "\"";
}

std::string ShowValue(DWORD type, const std::vector<BYTE>& data) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()),
                          data.size() / sizeof(wchar_t));
        // A text that ends in its NUL shows without it; one without a NUL says so.
        const bool terminated = !text.empty() && text.back() == L'\0';
        if (terminated) text.pop_back();
        return std::string(type == REG_SZ ? "REG_SZ " : "REG_EXPAND_SZ ") + Quote(Utf8(text)) +
               (terminated ? "" : " (no NUL)");
    }
    if (type == REG_DWORD && data.size() == 4)
        return "REG_DWORD " + std::to_string(*reinterpret_cast<const DWORD*>(data.data()));
    return "type " + std::to_string(type) +
           " " + Quote(std::string(data.begin(), data.end()));
}

void Export(HKEY key, const std::string& path, std::string& out) {
    out += "[" + path + "]\n";
    DWORD keys = 0, values = 0, longestKey = 0, longestValue = 0, longestData = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, &longestKey, nullptr, &values,
                     &longestValue, &longestData, nullptr, nullptr);
    std::vector<std::pair<std::string, std::string>> shown;
    for (DWORD i = 0; i < values; ++i) {
        std::wstring name(longestValue + 1, L'\0');
        DWORD nameLength = longestValue + 1, type = 0, size = longestData;
        std::vector<BYTE> data(longestData + 2);
        if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            continue;
        name.resize(nameLength);
        data.resize(size);
        shown.push_back({name.empty() ? "@" : Utf8(name), ShowValue(type, data)});
    }
    std::sort(shown.begin(), shown.end());
    for (const auto& [name, value] : shown) out += name + " = " + value + "\n";
    std::vector<std::wstring> children;
    for (DWORD i = 0; i < keys; ++i) {
        std::wstring name(longestKey + 1, L'\0');
        DWORD length = longestKey + 1;
        if (RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS)
            children.push_back(name.substr(0, length));
    }
    std::sort(children.begin(), children.end());
    for (const std::wstring& child : children) {
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        Export(sub, path + "\\" + Utf8(child), out);
        RegCloseKey(sub);
    }
}

// Every test program here is one single-threaded apartment, as Explorer's threads are.
class ComEnvironment : public testing::Environment {
public:
    void SetUp() override { ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
    void TearDown() override { CoUninitialize(); }
};

[[maybe_unused]] const auto* const kComEnvironment =
    testing::AddGlobalTestEnvironment(new ComEnvironment);

}  // namespace

std::wstring DllPath() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring own(path, n);
    return own.substr(0, own.find_last_of(L'\\')) + L"\\kolvane-shell.dll";
}

std::optional<DWORD> Regsvr32(const std::wstring& path, bool unregister) {
    std::wstring line = std::wstring(L"regsvr32.exe /s ") + (unregister ? L"/u " : L"") + L"\"" +
                        path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!winlaunch::StartProcess(line, false, startup, process)) return std::nullopt;
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0) return std::nullopt;
    return code;
}

void MirrorToMachine() {
    for (const std::wstring& subKey : LookupKeys()) CopyToMachine(subKey);
}

void CopyToMachine(const std::wstring& subKey) {
    HKEY from = nullptr, to = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &from) == ERROR_SUCCESS &&
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &to, nullptr) == ERROR_SUCCESS)
        RegCopyTreeW(from, nullptr, to);
    if (from) RegCloseKey(from);
    if (to) RegCloseKey(to);
}

void RemoveMirror() {
    for (const std::wstring& subKey : LookupKeys())
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, subKey.c_str());
    DeleteIfEmpty(HKEY_LOCAL_MACHINE, kClasses + L".bot\\ShellEx");
    DeleteIfEmpty(HKEY_LOCAL_MACHINE, kClasses + L".bot");
}

std::optional<CLSID> HandlerFor(const wchar_t* slot) {
    wchar_t text[64] = {};
    DWORD length = 64;
    if (FAILED(AssocQueryStringW(0, ASSOCSTR_SHELLEXTENSION, L".bot", slot, text, &length)))
        return std::nullopt;
    CLSID clsid{};
    if (FAILED(CLSIDFromString(text, &clsid))) return std::nullopt;
    return clsid;
}

HRESULT StreamOnFile(const std::wstring& path, Com<IStream>& out) {
    return SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE,
                                  FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, out.put());
}

std::wstring TempFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder =
        std::wstring(temp) + L"kolvane-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}

std::string Escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            wsprintfA(hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string ExportKey(HKEY root, const std::wstring& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    std::string out;
    Export(key, Utf8(subKey), out);
    RegCloseKey(key);
    return out;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

}  // namespace explorer
