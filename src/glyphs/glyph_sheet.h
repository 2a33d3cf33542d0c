// The glyph sheet as pixels: an 8-bit palettized picture, read from and written to the
// Windows bitmap (BMP) form the program carries it in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "glyphs/rgb_image.h"

namespace mdlPaint {

// width × height palette indices, the top row first; palette entries a file does not
// give are black.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::array<Rgb, 256> palette{};
    std::vector<std::uint8_t> pixels;

    std::uint8_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool operator==(const IndexedImage&) const = default;
};

// Limits of the reader: a larger picture is refused before any pixel memory is taken, so
// no input makes it hold more than kMaxBmpSide² bytes of pixels.
constexpr int kMaxBmpSide = 2048;

enum class BmpError {
    kTooShort,                // shorter than the two headers
    kNotBmp,                  // does not begin with "BM"
    kUnsupportedHeader,       // an information header other than the 40-byte one or later
    kBadDimensions,           // width or height zero or negative, or planes not 1
    kTooLarge,                // wider or higher than kMaxBmpSide
    kNotEightBit,             // not 8 bits per pixel
    kUnsupportedCompression,  // neither uncompressed nor RLE8, or RLE8 stored top-down
    kBadPalette,              // more than 256 colours, or the palette runs past the file
    kTruncated,               // the pixel data ends early or lies outside the file
    kBadRle,                  // an RLE8 run or jump that leaves the picture
};

const char* Describe(BmpError error);

// Reads an 8-bit BMP, uncompressed (bottom-up or top-down) or RLE8 (bottom-up, as Windows
// requires). RLE8 pixels the data skips (a jump or an early end of line) are index 0.
// Anything malformed gives no image and, when error is given, the reason.
std::optional<IndexedImage> DecodeBmp(std::span<const std::uint8_t> bytes,
                                      BmpError* error = nullptr);

// The stored form of the sheet: 14-byte file header, 40-byte information header, a
// palette of all 256 entries, and the pixels bottom-up as RLE8 with every pixel given
// explicitly (each row ends with an end-of-line mark, the last with end-of-bitmap), so
// the picture does not depend on what a reader does with skipped pixels.
// The image must be 1..kMaxBmpSide on each side with width × height pixels.
std::vector<std::uint8_t> EncodeBmpRle8(const IndexedImage& image);

}  // namespace mdlPaint
