// The shell extension's registration for one user, under HKEY_CURRENT_USER (so regsvr32
// needs no administrator): the two COM classes, the ".bot" file type's thumbnail and
// preview slots, and the list of preview handlers.
//
//   Software\Classes\CLSID\{thumbnail provider}             @ = kThumbnailProviderName
//   Software\Classes\CLSID\{thumbnail provider}\InprocServer32
//                                                           @ = the DLL's full path
//                                                           ThreadingModel = Apartment
//   Software\Classes\CLSID\{preview handler}                @ = kPreviewHandlerName
//                                                           AppID = the preview host's
//   Software\Classes\CLSID\{preview handler}\InprocServer32 as for the thumbnail provider
//   Software\Classes\.bot\ShellEx\{e357fccd-...}            @ = {thumbnail provider}
//   Software\Classes\.bot\ShellEx\{8895b1c6-...}            @ = {preview handler}
//   Software\Microsoft\Windows\CurrentVersion\PreviewHandlers
//                                                           {preview handler} = its name
//
// Every value is a REG_SZ. Unregistering removes what registering wrote and nothing else:
// the two CLSID keys, a ShellEx slot only while it still names our class, our value in
// the list of preview handlers, and then those of the keys on these paths that are left
// empty (.bot\ShellEx, .bot, CLSID, PreviewHandlers). Values of others under ".bot", such
// as a file type's name, stay.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace shellext {

inline constexpr wchar_t kThumbnailProviderName[] = L"kolvane bot thumbnail";
inline constexpr wchar_t kPreviewHandlerName[] = L"kolvane bot preview";

struct RegEntry {
    std::wstring key;   // below the root
    std::wstring name;  // "" for the key's default value
    std::wstring data;
};

// What registering writes for the DLL at dllPath, in the order it is written.
std::vector<RegEntry> RegistrationEntries(const std::wstring& dllPath);

// Writes every entry below root (HKEY_CURRENT_USER, or a key of a test's own); the first
// failure is the result, S_OK when all went in.
HRESULT RegisterServer(HKEY root, const std::wstring& dllPath);

// Removes what RegisterServer wrote below root. Something already gone is no failure.
HRESULT UnregisterServer(HKEY root);

}  // namespace shellext
