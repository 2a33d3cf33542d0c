#include "win_support/bitmap_pixels.h"

#include <vector>

#include "screen_bmp.h"
#include "win32/dib_section.h"

namespace win_test {

mdlPaint::RgbImage BitmapPixels(HDC dc, HBITMAP bitmap, int width, int height) {
    BITMAPINFO bi = win32::TopDownInfo(width, height);
    std::vector<DWORD> bgra(std::size_t(width) * height);
    GetDIBits(dc, bitmap, 0, height, bgra.data(), &bi, DIB_RGB_COLORS);
    mdlPaint::RgbImage image{width, height, {}};
    image.rgb.reserve(bgra.size() * 3);
    for (DWORD v : bgra)
        image.rgb.insert(image.rgb.end(),
                         {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
    return image;
}

mdlPaint::RgbImage ScreenPixels(const RECT& onScreen) {
    const int width = onScreen.right - onScreen.left, height = onScreen.bottom - onScreen.top;
    HBITMAP bmp = winlaunch::CopyOfScreen(onScreen);
    HDC screen = GetDC(nullptr);
    mdlPaint::RgbImage image = BitmapPixels(screen, bmp, width, height);
    ReleaseDC(nullptr, screen);
    DeleteObject(bmp);
    return image;
}

}  // namespace win_test
