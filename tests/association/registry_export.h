// Reading and preparing the real registry under HKEY_CLASSES_ROOT, for the tests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace registry_test {

// Bytes as a quoted text: printable ASCII as it is, every other byte as \xNN.
std::string ShowBytes(std::string_view bytes);
std::string ShowType(DWORD type);

// Everything under HKEY_CLASSES_ROOT\subKey, read back with RegQueryValueExA: a line
// "[path]" for the key, a line "name = TYPE "bytes"" for each value ("@" the default value),
// then its sub-keys the same way; values and sub-keys in order of their names. "" when the
// key does not exist.
std::string ExportKey(const std::string& subKey);

// Writes one value under HKEY_CLASSES_ROOT\subKey, creating the key; bytes go in as they
// are, so a text needs its own NUL.
void PutValue(const std::string& subKey, const std::string& name, DWORD type,
              std::string_view bytes);
void PutKey(const std::string& subKey);

void DeleteKey(const std::string& subKey);

// What the registration concerns: the export of ".bot" and of "Bot_File".
std::string Registry();

// The View command for kolvane.exe in directory.
std::string CommandFor(const std::string& directory);

// What the registration leaves in a registry that held none of it, with this View command.
std::string Registration(const std::string& command);

// The text in the ANSI code page; nothing when a character is not in it.
std::optional<std::string> Ansi(const std::wstring& text);

}  // namespace registry_test
