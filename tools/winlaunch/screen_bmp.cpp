#include "screen_bmp.h"

#include <cstdio>
#include <vector>

#include "message_pump.h"

namespace winlaunch {

HBITMAP CopyOfScreen(const RECT& onScreen) {
    const int w = onScreen.right - onScreen.left, h = onScreen.bottom - onScreen.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, onScreen.left, onScreen.top, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bmp;
}

bool SaveScreenBmp(const std::wstring& path, const RECT& onScreen) {
    const int w = onScreen.right - onScreen.left, h = onScreen.bottom - onScreen.top;
    HBITMAP bmp = CopyOfScreen(onScreen);
    if (!bmp) return false;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;  // bottom-up, as a BMP file stores it
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = DWORD(((w * 3 + 3) & ~3) * h);
    std::vector<BYTE> pixels(info.biSizeImage);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bmp, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bmp);

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    const bool ok = fwrite(&file, sizeof file, 1, out) == 1 &&
                    fwrite(&info, sizeof info, 1, out) == 1 &&
                    fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return fclose(out) == 0 && ok;
}

bool SaveScreenshot(const std::wstring& path, HWND window, ShotOf part) {
    constexpr DWORD kPaintSettle = 500;
    SetCursorPos(0, 0);
    PumpMessages(kPaintSettle);
    RECT r{};
    if (part == ShotOf::kWholeWindow) {
        GetWindowRect(window, &r);
    } else {
        GetClientRect(window, &r);
        MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    }
    return SaveScreenBmp(path, r);
}

}  // namespace winlaunch
