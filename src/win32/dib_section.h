// A 32-bit top-down bitmap whose pixels the program writes itself.
#pragma once

#include <windows.h>

#include <cstdint>

namespace win32 {

// The description of a width × height image of 32 bits a pixel (BGRX), rows from the top.
inline BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A width × height DIB section, 32 bits a pixel, rows from the top, made without a device
// context; pixels points at its first pixel (BGRX). Null, and pixels null, when it cannot
// be made. The caller deletes it.
inline HBITMAP MakeTopDownDib(int width, int height, std::uint32_t*& pixels) {
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && !bits) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    pixels = bitmap ? static_cast<std::uint32_t*>(bits) : nullptr;
    return bitmap;
}

}  // namespace win32
