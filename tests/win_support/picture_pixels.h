// A picture box's persistent image, as an RGB picture to compare with the portable render.
// For tests that link the window's code.
#pragma once

#include <windows.h>

#include "glyphs/name_render.h"
#include "win_support/bitmap_pixels.h"
#include "win32/picture_box.h"

namespace win_test {

inline mdlPaint::RgbImage PicturePixels(HWND box) {
    SIZE size = win32::PictureSize(box);
    HDC dc = win32::PictureDC(box);
    auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    // GetDIBits wants the bitmap out of any DC; a scratch bitmap stands in meanwhile.
    HBITMAP scratch = CreateCompatibleBitmap(dc, 1, 1);
    SelectObject(dc, scratch);
    mdlPaint::RgbImage image = BitmapPixels(dc, bitmap, size.cx, size.cy);
    SelectObject(dc, bitmap);
    DeleteObject(scratch);
    return image;
}

}  // namespace win_test
