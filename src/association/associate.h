// The ".bot" file type and its "View" command, registered for this program under
// HKEY_CLASSES_ROOT at every start.
//
// Every registry status code is ignored and nothing is reported: a key that cannot be
// created or opened keeps its handle 0, the write and the close on it fail in turn, and the
// next step runs all the same. Nothing is read from the registry and nothing is deleted.
// Texts are bytes in the system's ANSI code page, as the ANSI registry calls take them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace mdlAssociate {

// Rights for creating and opening keys: the six specific key rights, without the standard
// rights that KEY_ALL_ACCESS adds.
inline constexpr REGSAM kKeyAccess = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
                                     KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY | KEY_CREATE_LINK;
static_assert(kKeyAccess == 0x3F);

// The four registry calls this module makes. The defaults are the real advapi32 functions;
// a test hands in its own to see the calls or to make them fail.
struct RegistryApi {
    decltype(&::RegCreateKeyExA) CreateKey = &::RegCreateKeyExA;
    decltype(&::RegOpenKeyExA) OpenKey = &::RegOpenKeyExA;
    decltype(&::RegSetValueExA) SetValue = &::RegSetValueExA;
    decltype(&::RegCloseKey) CloseKey = &::RegCloseKey;
};

// A value to write: a text for REG_SZ, a number for REG_DWORD.
using RegValue = std::variant<std::string, std::int32_t>;

// ".bot" names the type "Bot_File", described "Quorvel File", with "EditFlags" 0 and a View
// command that runs kolvane.exe from the running program's directory. A command to a wrong
// place is worse than none: when that directory cannot be had whole (see
// ExecutableDirectory), nothing is written and an earlier registration stays as it was.
void RegisterBotFileType(const RegistryApi& api = {});

// Under HKEY_CLASSES_ROOT: extension names typeName; typeName gets description, "EditFlags"
// 0 and command under shell\View\command. Each key is created, then each value written into
// a key opened anew, in that order, every step whatever became of the one before.
void AssociateFileType(const std::string& extension, const std::string& typeName,
                       const std::string& description, const std::string& command,
                       const RegistryApi& api = {});

// Creates subKey under root, with any missing keys on its path, and closes it again.
void CreateRegKey(const std::string& subKey, HKEY root, const RegistryApi& api = {});

// Opens the existing subKey under root, writes one value (valueName "" is the key's default
// value) and closes the key.
void SetRegValue(const std::string& subKey, const std::string& valueName, const RegValue& value,
                 DWORD type, HKEY root, const RegistryApi& api = {});

// Writes one value into an open key: REG_SZ as its bytes and a NUL, REG_DWORD as 4 bytes,
// least significant first. Returns the status of RegSetValueExA; 0 without a call, which is
// the case for any other type, and for a value that is not of its type's kind.
LSTATUS WriteRegValue(HKEY key, const std::string& valueName, DWORD type, const RegValue& value,
                      const RegistryApi& api = {});

// The directory of the running program, from GetModuleFileNameA, however long. Nothing when
// it cannot be had whole: the call fails, or its ANSI text names another directory because
// the real one holds characters outside the ANSI code page.
std::optional<std::string> ExecutableDirectory();

}  // namespace mdlAssociate
