#include "glyphs/name_render.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "glyphs/glyph_table.h"

namespace mdlPaint {
namespace {

constexpr int kLastPosition = 32767;  // the painting's 16-bit position counter ends here

bool SizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// The source coordinate under the centre of destination pixel d of a span of dn pixels
// scaled from sn: floor((d + ½) × sn / dn).
std::int64_t SourceOffset(std::int64_t d, std::int64_t dn, std::int64_t sn) {
    return (2 * d + 1) * sn / (2 * dn);
}

}  // namespace

std::optional<RgbImage> BlackImage(int width, int height) {
    if (!SizeAllowed(width, height)) return std::nullopt;
    RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(std::size_t(width) * std::size_t(height) * 3, 0);
    return image;
}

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

void CopyAsBgra(const RgbImage& image, std::uint8_t* out) {
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    const std::uint8_t* in = image.rgb.data();
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four pixels at a time, as words: 12 bytes read, each pixel's three turned round
        // into one word with the alpha byte. A thumbnail is 65,536 pixels; this takes half
        // the time of the byte loop below.
        auto put = [](std::uint8_t* to, std::uint64_t rgb) {
            const std::uint32_t bgra = __builtin_bswap32(std::uint32_t(rgb) << 8) | 0xFF000000u;
            std::memcpy(to, &bgra, sizeof bgra);
        };
        for (; i + 4 <= pixels; i += 4, in += 12, out += 16) {
            std::uint64_t first;
            std::uint32_t last;
            std::memcpy(&first, in, sizeof first);
            std::memcpy(&last, in + 8, sizeof last);
            put(out, first);
            put(out + 4, first >> 24);
            put(out + 8, first >> 48 | std::uint64_t{last} << 16);
            put(out + 12, last >> 8);
        }
    }
    for (; i < pixels; ++i, in += 3, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 0xFF;
    }
}

std::optional<RgbImage> Enlarge(const RgbImage& image, int factor) {
    if (factor < 1 ||
        !SizeAllowed(std::int64_t(image.width) * factor, std::int64_t(image.height) * factor))
        return std::nullopt;
    RgbImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* from =
                &image.rgb[(std::size_t(y / factor) * image.width + x / factor) * 3];
            std::copy(from, from + 3, &out.rgb[(std::size_t(y) * out.width + x) * 3]);
        }
    return out;
}

}  // namespace mdlPaint
