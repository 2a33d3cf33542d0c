// What a GDI bitmap holds, as an RGB picture to compare with the portable render.
#pragma once

#include <windows.h>

#include "glyphs/name_render.h"

namespace win_test {

// The top-left width × height pixels of bitmap, read through dc. The bitmap must not be
// selected into any DC while it is read.
mdlPaint::RgbImage BitmapPixels(HDC dc, HBITMAP bitmap, int width, int height);

// A rectangle of the screen as it is shown.
mdlPaint::RgbImage ScreenPixels(const RECT& onScreen);

}  // namespace win_test
