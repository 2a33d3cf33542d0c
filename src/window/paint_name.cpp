#include "window/paint_name.h"

#include <algorithm>
#include <optional>

#include "glyphs/glyph_sheet.h"
#include "glyphs/name_render.h"
#include "window/frm_main.h"
#include "win32/picture_box.h"

namespace mdlPaint {
namespace {

constexpr int kLargestEdge = 32767;  // sizes are 16-bit in the painting's arithmetic

// A control's width and height as its container measures it, border included.
SIZE ControlSize(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return {std::clamp<LONG>(r.right - r.left, 0, kLargestEdge),
            std::clamp<LONG>(r.bottom - r.top, 0, kLargestEdge)};
}

}  // namespace

bool SetPictureFromBmp(HWND box, std::span<const std::uint8_t> bmp) {
    // Decoded once, here, and written straight into the box's image: no bitmap of the
    // screen's is made, and no device context, to be copied from.
    std::optional<IndexedImage> picture = DecodeBmp(bmp);
    if (!picture) return false;
    win32::PictureSetImage(box, *picture);
    return true;
}

void StretchCopy(HWND destination, int dx, int dy, int dw, int dh, HWND source, int sx, int sy,
                 int sw, int sh) {
    HDC to = win32::PictureDC(destination);
    HDC from = win32::PictureDC(source);
    StretchBlt(to, dx, dy, dw, dh, from, sx, sy, sw, sh, SRCCOPY);
}

void PaintName(std::span<const std::int16_t> codes, std::int16_t lowerBound, HWND destination,
               HWND sheet) {
    // Both sizes are read before anything is drawn.
    const int stripHeight = ControlSize(destination).cy;
    const int sheetWidth = ControlSize(sheet).cx;
    win32::PictureClear(destination);
    for (const CellCopy& c : NameCellCopies(codes, lowerBound, stripHeight, sheetWidth))
        StretchCopy(destination, c.dstX, c.dstY, c.dstWidth, c.dstHeight, sheet, c.srcX, c.srcY,
                    c.srcWidth, c.srcHeight);
    win32::PictureRefresh(destination);
}

}  // namespace mdlPaint

namespace mdlBot {

void PaintBotName(BotRecord& bot, HWND form) {
    // The window holds both boxes: frmMain is the program's only window.
    mdlPaint::PaintName(std::span<const std::int16_t>(bot.NameCodes), 1,
                        frmMain::Control(form, frmMain::kPicName),
                        frmMain::Control(form, frmMain::kPicGrid));
}

}  // namespace mdlBot
