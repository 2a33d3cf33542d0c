// A rectangle of the screen as it is shown: copied for the tests to read, or saved as a
// 24-bit BMP file, what winrun and panehost give the scripts as a screenshot.
#pragma once

#include <windows.h>

#include <string>

namespace winlaunch {

// A rectangle of the screen copied into a new bitmap of the screen's format; null when it
// cannot be made. The caller deletes it.
HBITMAP CopyOfScreen(const RECT& onScreen);

// False when the file cannot be written.
bool SaveScreenBmp(const std::wstring& path, const RECT& onScreen);

}  // namespace winlaunch
