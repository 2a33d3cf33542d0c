// A picture box: a child window that shows a persistent off-screen image.
//
// Drawing goes into the box's image (a memory DC holding a 32-bit DIB section of the box's
// client size); the box repaints itself from that image whenever it is uncovered, and shows
// new drawing when it is refreshed. The background is black. The border, if any, is the
// caller's choice of window style (WS_BORDER, WS_EX_CLIENTEDGE). A box passes WM_COMMAND
// from its own children on to its parent, so it can contain other controls.
#pragma once

#include <windows.h>

#include "glyphs/glyph_sheet.h"

namespace win32 {

// A window style of the box's own (one of the low 16 bits, which each window class gives a
// meaning of its own, as SS_NOTIFY is a STATIC's): a left click on the box sends
// WM_COMMAND(id, kPictureClicked) to the parent. Without it a click on the box does nothing
// but take the focus (if WS_TABSTOP).
constexpr DWORD kPictureNotify = 0x0001;
constexpr WORD kPictureClicked = 0;

bool RegisterPictureBox(HINSTANCE instance);

// x, y, width and height are the outer size, border included.
HWND CreatePictureBox(HWND parent, int id, int x, int y, int width, int height, DWORD style,
                      DWORD exStyle);

// The device context of the box's image: draw here, then PictureRefresh. Owned by the box.
HDC PictureDC(HWND box);

// The size of the image, which is the box's client size.
SIZE PictureSize(HWND box);

// Repaints the box from its image at once. A box that is not visible has nothing to show
// and is left alone: it paints its image when it is shown.
void PictureRefresh(HWND box);

// Fills the image with the background colour (no picture left).
void PictureClear(HWND box);

// Sizes the box so that its client area is the picture's size (unless it has it already)
// and puts the picture's pixels into the image, each palette index as its colour. A
// picture whose pixels do not match its size changes nothing.
void PictureSetImage(HWND box, const mdlPaint::IndexedImage& picture);

}  // namespace win32
