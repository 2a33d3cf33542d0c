#include "glyphs/name_render.h"

#include <algorithm>

#include "glyphs/glyph_table.h"

namespace mdlPaint {
namespace {

constexpr int kLastPosition = 32767;  // the painting's 16-bit position counter ends here

// The source coordinate under the centre of destination pixel d of a span of dn pixels
// scaled from sn: floor((d + ½) × sn / dn).
std::int64_t SourceOffset(std::int64_t d, std::int64_t dn, std::int64_t sn) {
    return (2 * d + 1) * sn / (2 * dn);
}

}  // namespace

int CellEdge(int sheetWidth) {
    if (sheetWidth <= 0) return 0;
    const int whole = sheetWidth / 16, rest = sheetWidth % 16;
    if (rest > 8 || (rest == 8 && whole % 2 == 1)) return whole + 1;
    return whole;
}

int StripCellEdge(int stripHeight, int cellEdge) {
    if (cellEdge <= 0) return 0;
    if (stripHeight < cellEdge) return stripHeight;
    return stripHeight / cellEdge * cellEdge;
}

CellCopy NameCellCopy(int position, std::int16_t code, int stripHeight, int cellEdge) {
    std::int16_t g = mdlSwitches::GlyphFor(code);
    if (g == mdlSwitches::kNoGlyph) g = mdlSwitches::kBlankGlyph;
    const int col = g % 16, row = (g - col) / 16;
    const int edge = StripCellEdge(stripHeight, cellEdge);
    return CellCopy{edge * (position - 1),
                    (stripHeight - edge) / 2,
                    edge,
                    edge,
                    cellEdge * col,
                    cellEdge * row,
                    cellEdge,
                    cellEdge};
}

std::vector<CellCopy> NameCellCopies(std::span<const std::int16_t> codes, std::int16_t lowerBound,
                                     int stripHeight, int sheetWidth) {
    const int cellEdge = CellEdge(sheetWidth);
    std::vector<CellCopy> copies;
    for (std::size_t k = 0; k < codes.size() && lowerBound + std::int64_t(k) <= kLastPosition; ++k)
        copies.push_back(NameCellCopy(lowerBound + int(k), codes[k], stripHeight, cellEdge));
    return copies;
}

void CopyScaled(RgbImage& dst, int dx, int dy, int dw, int dh, const IndexedImage& sheet, int sx,
                int sy, int sw, int sh) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const std::int64_t x0 = std::max<std::int64_t>(dx, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(dx) + dw, dst.width);
    const std::int64_t y0 = std::max<std::int64_t>(dy, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(dy) + dh, dst.height);
    if (x0 >= x1) return;
    // An enlargement takes each sheet row for several rows in a row. Where every pixel of
    // the span takes a sheet pixel, such a row is the one above it again, and is copied.
    const bool wholeRows = sx + SourceOffset(x0 - dx, dw, sw) >= 0 &&
                           sx + SourceOffset(x1 - 1 - dx, dw, sw) < sheet.width;
    const std::size_t rowBytes = std::size_t(x1 - x0) * 3;
    std::int64_t drawnSrcY = -1;
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t srcY = sy + SourceOffset(y - dy, dh, sh);
        if (srcY < 0 || srcY >= sheet.height) continue;
        std::uint8_t* const row = &dst.rgb[(std::size_t(y) * dst.width + std::size_t(x0)) * 3];
        if (wholeRows && srcY == drawnSrcY) {
            std::copy_n(row - std::size_t(dst.width) * 3, rowBytes, row);
            continue;
        }
        drawnSrcY = srcY;
        for (std::int64_t x = x0; x < x1; ++x) {
            const std::int64_t srcX = sx + SourceOffset(x - dx, dw, sw);
            if (srcX < 0 || srcX >= sheet.width) continue;
            const Rgb c = sheet.palette[sheet.At(int(srcX), int(srcY))];
            std::uint8_t* p = &dst.rgb[(std::size_t(y) * dst.width + std::size_t(x)) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
}

std::optional<RgbImage> RenderName(std::span<const std::int16_t> codes, std::int16_t lowerBound,
                                   const IndexedImage& sheet, int stripWidth, int stripHeight) {
    std::optional<RgbImage> strip = BlackImage(stripWidth, stripHeight);
    if (!strip) return std::nullopt;
    for (const CellCopy& c : NameCellCopies(codes, lowerBound, stripHeight, sheet.width))
        CopyScaled(*strip, c.dstX, c.dstY, c.dstWidth, c.dstHeight, sheet, c.srcX, c.srcY,
                   c.srcWidth, c.srcHeight);
    return strip;
}

RgbImage ToRgb(const IndexedImage& image) {
    RgbImage out;
    out.width = image.width;
    out.height = image.height;
    out.rgb.reserve(image.pixels.size() * 3);
    for (std::uint8_t index : image.pixels) {
        const Rgb c = image.palette[index];
        out.rgb.insert(out.rgb.end(), {c.r, c.g, c.b});
    }
    return out;
}

}  // namespace mdlPaint
