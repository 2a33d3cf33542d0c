// The name strip on GDI: scaled copies from the glyph sheet's picture box into the strip's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "bot/bot_info.h"

namespace mdlPaint {

// The picture a BMP file's bytes hold (an 8-bit one, uncompressed or RLE8, as DecodeBmp
// reads it), as a bitmap for the screen; null when the bytes are no such BMP. The caller
// deletes it.
HBITMAP BitmapFromBmp(std::span<const std::uint8_t> bmp);

// Copies the rectangle (sx, sy, sw, sh) of source's persistent image into the rectangle
// (dx, dy, dw, dh) of destination's, scaled, with StretchBlt and SRCCOPY in the image's
// own stretching mode (in an enlargement each source pixel becomes a solid block). Both
// are picture boxes; a failing copy leaves the destination as it was.
void StretchCopy(HWND destination, int dx, int dy, int dw, int dh, HWND source, int sx, int sy,
                 int sw, int sh);

// Draws codes as a row of glyph cells: code k at position lowerBound + k, from a cell of
// the sheet box a 16th of its width across, enlarged by the largest whole factor that fits
// the destination's height (H pixels), at x = E × (position − 1) for cells of E pixels,
// centred in the height (see NameCellCopy: 16 × 16 cells in a strip 16 or 20 pixels high,
// 24 × 24 in one 24 high). The destination is cleared to black first and refreshed at the
// end; every position is drawn, the blank ones with glyph 32. GlyphTable must have been
// built.
void PaintName(std::span<const std::int16_t> codes, std::int16_t lowerBound, HWND destination,
               HWND sheet);

}  // namespace mdlPaint

namespace mdlBot {

// Paints bot.NameCodes, as positions 1..15, into the name strip picName of form, from the
// glyph sheet picGrid of the same window.
void PaintBotName(BotRecord& bot, HWND form);

}  // namespace mdlBot
