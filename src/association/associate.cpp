#include "association/associate.h"

#include "text/view_command.h"
#include "win32/text.h"

namespace mdlAssociate {

void RegisterBotFileType(const RegistryApi& api) {
    std::optional<std::string> directory = ExecutableDirectory();
    if (!directory) return;
    AssociateFileType(".bot", "Bot_File", "Quorvel File", ViewCommand(*directory), api);
}

void AssociateFileType(const std::string& extension, const std::string& typeName,
                       const std::string& description, const std::string& command,
                       const RegistryApi& api) {
    const std::string commandKey = typeName + "\\shell\\View\\command";
    CreateRegKey(extension, HKEY_CLASSES_ROOT, api);
    SetRegValue(extension, "", typeName, REG_SZ, HKEY_CLASSES_ROOT, api);
    CreateRegKey(typeName, HKEY_CLASSES_ROOT, api);
    SetRegValue(typeName, "", description, REG_SZ, HKEY_CLASSES_ROOT, api);
    SetRegValue(typeName, "EditFlags", std::int32_t{0}, REG_DWORD, HKEY_CLASSES_ROOT, api);
    CreateRegKey(commandKey, HKEY_CLASSES_ROOT, api);
    SetRegValue(commandKey, "", command, REG_SZ, HKEY_CLASSES_ROOT, api);
}

void CreateRegKey(const std::string& subKey, HKEY root, const RegistryApi& api) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    api.CreateKey(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kKeyAccess, nullptr,
                  &key, &disposition);
    api.CloseKey(key);
}

void SetRegValue(const std::string& subKey, const std::string& valueName, const RegValue& value,
                 DWORD type, HKEY root, const RegistryApi& api) {
    HKEY key = nullptr;
    api.OpenKey(root, subKey.c_str(), 0, kKeyAccess, &key);
    WriteRegValue(key, valueName, type, value, api);
    api.CloseKey(key);
}

LSTATUS WriteRegValue(HKEY key, const std::string& valueName, DWORD type, const RegValue& value,
                      const RegistryApi& api) {
    if (type == REG_SZ) {
        const std::string* text = std::get_if<std::string>(&value);
        if (!text) return 0;
        // c_str() holds the NUL after the text's bytes; the length counts it.
        return api.SetValue(key, valueName.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text->c_str()),
                            static_cast<DWORD>(text->size() + 1));
    }
    if (type == REG_DWORD) {
        const std::int32_t* number = std::get_if<std::int32_t>(&value);
        if (!number) return 0;
        const std::uint32_t bits = static_cast<std::uint32_t>(*number);
        const BYTE data[4] = {static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 8),
                              static_cast<BYTE>(bits >> 16), static_cast<BYTE>(bits >> 24)};
        return api.SetValue(key, valueName.c_str(), 0, REG_DWORD, data, sizeof data);
    }
    return 0;
}

std::optional<std::string> ExecutableDirectory() {
    auto fillAnsi = [](char* buffer, std::size_t size) -> std::size_t {
        return GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    };
    auto fillWide = [](wchar_t* buffer, std::size_t size) -> std::size_t {
        return GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(size));
    };
    std::optional<std::string> path = ReadUntruncated<char>(fillAnsi);
    std::optional<std::wstring> widePath = ReadUntruncated<wchar_t>(fillWide);
    if (!path || !widePath) return std::nullopt;
    std::optional<std::string> directory = DirectoryOf(*path);
    std::optional<std::wstring> wideDirectory = DirectoryOf(*widePath);
    // The registry turns the ANSI text back into UTF-16 with the ANSI code page: it must
    // come back as the directory that really holds the program, or the command would point
    // elsewhere (a character the code page lacks comes out as '?' or a look-alike).
    if (!directory || !wideDirectory || win32::WideFromAnsiExactly(*directory) != wideDirectory)
        return std::nullopt;
    return directory;
}

}  // namespace mdlAssociate
