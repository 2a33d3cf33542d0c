#include "association/registry_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace registry_test {

std::string ShowBytes(std::string_view bytes) {
    std::string shown = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return shown + "\"";
}

std::string ShowType(DWORD type) {
    switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    default: return "type " + std::to_string(type);
    }
}

namespace {

std::vector<std::string> Names(HKEY key, bool values) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD length = sizeof name;
        LSTATUS status = values
            ? RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr)
            : RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void Export(HKEY key, const std::string& path, std::string& out) {
    out += "[" + path + "]\n";
    for (const std::string& name : Names(key, true)) {
        DWORD type = 0;
        DWORD size = 0;
        RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
        std::string data(size, '\0');
        RegQueryValueExA(key, name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size);
        data.resize(size);
        out += (name.empty() ? "@" : "\"" + name + "\"") + " = " + ShowType(type) + " " +
               ShowBytes(data) + "\n";
    }
    for (const std::string& name : Names(key, false)) {
        HKEY child = nullptr;
        if (RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) {
            out += "[" + path + "\\" + name + "] cannot be opened\n";
            continue;
        }
        Export(child, path + "\\" + name, out);
        RegCloseKey(child);
    }
}

}  // namespace

std::string ExportKey(const std::string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    std::string out;
    Export(key, subKey, out);
    RegCloseKey(key);
    return out;
}

void PutKey(const std::string& subKey) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create " << subKey;
        return;
    }
    RegCloseKey(key);
}

void PutValue(const std::string& subKey, const std::string& name, DWORD type,
              std::string_view bytes) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create " << subKey;
        return;
    }
    if (RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size())) != ERROR_SUCCESS)
        ADD_FAILURE() << "cannot write " << subKey << " " << name;
    RegCloseKey(key);
}

void DeleteKey(const std::string& subKey) {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, subKey.c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, subKey.c_str());
}

std::string Registry() { return ExportKey(".bot") + ExportKey("Bot_File"); }

std::string CommandFor(const std::string& directory) {
    return "\"" + directory + "\\kolvane.exe\" \" %1\"";
}

std::string Registration(const std::string& command) {
    return R"([.bot]
@ = REG_SZ "Bot_File\x00"
[Bot_File]
@ = REG_SZ "Quorvel File\x00"
"EditFlags" = REG_DWORD "\x00\x00\x00\x00"
[Bot_File\shell]
[Bot_File\shell\View]
[Bot_File\shell\View\command]
@ = REG_SZ )" + ShowBytes(command + '\0') + "\n";
}

std::optional<std::string> Ansi(const std::wstring& text) {
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(),
                                     static_cast<int>(text.size()), nullptr, 0, nullptr, &lossy);
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                        ansi.data(), length, nullptr, &lossy);
    if (lossy) return std::nullopt;
    return ansi;
}

}  // namespace registry_test
