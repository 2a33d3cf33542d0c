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

// The part of a window that a screenshot shows.
enum class ShotOf { kWholeWindow, kClientArea };

// A screenshot as winrun and panehost take it: the cursor out of the way, the window given
// half a second to paint (this thread's messages run meanwhile), then what the screen shows
// of it saved by SaveScreenBmp.
bool SaveScreenshot(const std::wstring& path, HWND window, ShotOf part);

}  // namespace winlaunch
