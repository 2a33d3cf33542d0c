// The shell extension's two COM classes and the shell's names for the handler slots they
// fill.
#pragma once

#include <windows.h>

#include <string>

namespace shellext {

// The thumbnail provider (IThumbnailProvider) and the preview handler (IPreviewHandler).
inline constexpr CLSID kThumbnailProviderClsid = {
    0xa7bee723, 0xd9d3, 0x441b, {0x8b, 0x10, 0x3c, 0x71, 0x54, 0x61, 0xa2, 0x11}};
inline constexpr CLSID kPreviewHandlerClsid = {
    0x72d41531, 0xa853, 0x4805, {0xb5, 0x80, 0xde, 0xb0, 0x12, 0x3f, 0x82, 0x1c}};

// The ShellEx sub-keys under a file type that name its thumbnail provider and its preview
// handler.
inline constexpr wchar_t kThumbnailSlot[] = L"{e357fccd-a995-4576-b01f-234630154e96}";
inline constexpr wchar_t kPreviewSlot[] = L"{8895b1c6-b41f-4c1c-a562-0d564250836f}";

// The AppID of the 64-bit preview host (prevhost.exe), the surrogate Explorer runs preview
// handlers in.
inline constexpr wchar_t kPreviewHostAppId[] = L"{6d2b5079-2f0b-48dd-ab7f-97cec514d30b}";

// The registry's form of a GUID: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", small letters.
std::wstring GuidText(const GUID& guid);

}  // namespace shellext
