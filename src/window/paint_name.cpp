#include "window/paint_name.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "glyphs/glyph_sheet.h"
#include "glyphs/name_render.h"
#include "window/control_ids.h"
#include "window/frm_main.h"
#include "window/picture_box.h"

namespace mdlPaint {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr int kLargestEdge = 32767;  // sizes are 16-bit in the painting's arithmetic

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

// A control's width and height as its container measures it, border included.
SIZE ControlSize(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return {std::clamp<LONG>(r.right - r.left, 0, kLargestEdge),
            std::clamp<LONG>(r.bottom - r.top, 0, kLargestEdge)};
}

}  // namespace

HBITMAP BitmapFromBmp(std::span<const std::uint8_t> bmp) {
    // DecodeBmp checks every size and offset that Windows reads below.
    if (!DecodeBmp(bmp)) return nullptr;
    const std::uint32_t pixelOffset = U32(bmp, 10);
    const std::uint32_t headerSize = U32(bmp, 14);
    const std::uint32_t colorsUsed = U32(bmp, 46);
    const std::size_t infoSize = headerSize + 4 * std::size_t(colorsUsed == 0 ? 256 : colorsUsed);
    // The header and palette, copied to storage aligned for BITMAPINFO.
    std::vector<DWORD> info((infoSize + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(info.data(), bmp.data() + kFileHeaderSize, infoSize);
    const auto* bi = reinterpret_cast<const BITMAPINFO*>(info.data());
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &bi->bmiHeader, CBM_INIT, bmp.data() + pixelOffset, bi,
                                    DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

void StretchCopy(HWND destination, int dx, int dy, int dw, int dh, HWND source, int sx, int sy,
                 int sw, int sh) {
    HDC to = toolkit::PictureDC(destination);
    HDC from = toolkit::PictureDC(source);
    StretchBlt(to, dx, dy, dw, dh, from, sx, sy, sw, sh, SRCCOPY);
}

void PaintName(std::span<const std::int16_t> codes, std::int16_t lowerBound, HWND destination,
               HWND sheet) {
    // Both sizes are read before anything is drawn.
    const int stripHeight = ControlSize(destination).cy;
    const int sheetWidth = ControlSize(sheet).cx;
    toolkit::PictureClear(destination);
    for (const CellCopy& c : NameCellCopies(codes, lowerBound, stripHeight, sheetWidth))
        StretchCopy(destination, c.dstX, c.dstY, c.dstWidth, c.dstHeight, sheet, c.srcX, c.srcY,
                    c.srcWidth, c.srcHeight);
    toolkit::PictureRefresh(destination);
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
