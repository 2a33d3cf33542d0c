// A rectangle of the screen as it is shown, saved as a 24-bit BMP file: what winrun and
// panehost give the scripts as a screenshot.
#pragma once

#include <windows.h>

#include <string>

namespace winlaunch {

// False when the file cannot be written.
bool SaveScreenBmp(const std::wstring& path, const RECT& onScreen);

}  // namespace winlaunch
