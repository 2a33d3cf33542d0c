// The name strip drawn without a window: the same cell geometry as the window's painting,
// with a nearest-neighbour scaled copy in place of GDI's StretchBlt, into an RGB picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphs/glyph_sheet.h"
#include "glyphs/rgb_image.h"

namespace mdlPaint {

// The window's name strip at 96 DPI: 15 glyph cells of 16 × 16 pixels.
constexpr int kNameStripWidth = 240;
constexpr int kNameStripHeight = 16;

// The edge of one sheet cell: the sheet's width divided by 16, to the nearest whole
// number, a value exactly halfway going to the even one (8 → 0, 24 → 2, 40 → 2, 128 → 8).
int CellEdge(int sheetWidth);

// The edge of a glyph cell in a strip stripHeight pixels high, from sheet cells cellEdge
// pixels across: the largest whole multiple of cellEdge that fits the height, so that every
// sheet pixel becomes a square block of whole pixels and nothing blurs (8-pixel sheet cells:
// 16 → 16, 20 → 16, 24 → 24, 32 → 32). A strip lower than one sheet cell gets cells of its
// own height; a cellEdge of 0 or less gives 0 (nothing is drawn).
int StripCellEdge(int stripHeight, int cellEdge);

// One scaled copy of the strip painting: a rectangle of the sheet into one of the strip.
struct CellCopy {
    int dstX = 0, dstY = 0, dstWidth = 0, dstHeight = 0;
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    bool operator==(const CellCopy&) const = default;
};

// The copy for name position `position` holding `code`, in a strip stripHeight pixels high
// from a sheet of cells cellEdge pixels: the code's glyph through GlyphFor (the blank glyph
// 32 when it has none, codes outside 0..255 included) from column g mod 16, row g div 16,
// to the square of edge E = StripCellEdge(stripHeight, cellEdge) at x = E × (position − 1),
// centred in the strip's height (y = (stripHeight − E) / 2, rounded down). The row of cells
// starts at the strip's left edge; where the strip is higher than its cells (20 pixels at
// 120 DPI hold 16-pixel cells) it is black above, below and after them.
// GlyphTable must have been built. For stripHeight and cellEdge up to 32767 every
// coordinate fits in 32 bits.
CellCopy NameCellCopy(int position, std::int16_t code, int stripHeight, int cellEdge);

// The copies for codes[k] at position lowerBound + k, in order; the 16-bit position
// counter ends at 32767, so codes beyond it have no copy.
std::vector<CellCopy> NameCellCopies(std::span<const std::int16_t> codes, std::int16_t lowerBound,
                                     int stripHeight, int sheetWidth);

// A nearest-neighbour scaled copy of the sheet rectangle (sx, sy, sw, sh) into the
// rectangle (dx, dy, dw, dh) of dst, as StretchBlt with SRCCOPY does it for enlargements
// by whole numbers and for 1:1 copies: destination pixel (x, y) takes the sheet pixel
// under its centre. Destination pixels outside dst, and those whose source pixel lies
// outside the sheet, are left as they are; a rectangle with no area copies nothing.
void CopyScaled(RgbImage& dst, int dx, int dy, int dw, int dh, const IndexedImage& sheet, int sx,
                int sy, int sw, int sh);

// The strip as the window paints it: stripWidth × stripHeight pixels cleared to black,
// then for each position one CopyScaled of NameCellCopies (strip height H = stripHeight,
// sheet cell edge C = CellEdge(sheet.width)). GlyphTable must have been built. Nothing
// when the strip's size is beyond the limits or not positive. The window's strip at D DPI
// is frmMain::NameStripAt(D) in size.
std::optional<RgbImage> RenderName(std::span<const std::int16_t> codes, std::int16_t lowerBound,
                                   const IndexedImage& sheet, int stripWidth, int stripHeight);

// The palette colours of each pixel.
RgbImage ToRgb(const IndexedImage& image);

}  // namespace mdlPaint
