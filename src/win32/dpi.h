// The DPI a window is shown at. The call that tells it for one window is newer than
// Windows 7, so it is looked up when first needed and never imported: the program starts
// where it is missing.
#pragma once

#include <windows.h>

namespace win32 {

// The DPI of the window's monitor: GetDpiForWindow where user32 has it (Windows 10 1607 and
// later), otherwise the screen's LOGPIXELSY, the one DPI of every monitor on the Windows
// versions before per-monitor DPI. 96 when neither tells.
int WindowDpi(HWND window);

}  // namespace win32
