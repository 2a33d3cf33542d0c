#include "glyphs/glyph_sheet.h"

#include <algorithm>
#include <cstring>

namespace mdlPaint {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::uint32_t kRle8 = 1;          // BI_RLE8

std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

std::optional<IndexedImage> Fail(BmpError why, BmpError* error) {
    if (error) *error = why;
    return std::nullopt;
}

// Rows are stored bottom-up unless the height is negative.
bool ReadUncompressed(std::span<const std::uint8_t> data, bool topDown, IndexedImage& image) {
    const std::size_t width = std::size_t(image.width);
    const std::size_t stride = (width + 3) & ~std::size_t(3);
    if (data.size() / stride < std::size_t(image.height)) return false;
    for (int stored = 0; stored < image.height; ++stored) {
        int y = topDown ? stored : image.height - 1 - stored;
        std::memcpy(&image.pixels[std::size_t(y) * width], &data[std::size_t(stored) * stride],
                    width);
    }
    return true;
}

// RLE8, bottom-up: pairs (count, index) are runs; a zero count introduces end of line (0),
// end of bitmap (1), a jump right and up (2, dx, dy) or that many literal indices, padded
// to an even length. Every write is checked against the picture, so bad data stops here.
std::optional<BmpError> ReadRle8(std::span<const std::uint8_t> data, IndexedImage& image) {
    const int width = image.width, height = image.height;
    int x = 0, line = 0;  // line 0 is the bottom row
    std::size_t p = 0;
    auto row = [&] { return &image.pixels[std::size_t(height - 1 - line) * width]; };
    while (data.size() - p >= 2) {
        const int count = data[p], value = data[p + 1];
        p += 2;
        if (count > 0) {
            if (line >= height || x + count > width) return BmpError::kBadRle;
            std::memset(row() + x, value, std::size_t(count));
            x += count;
        } else if (value == 0) {
            x = 0;
            if (++line > height) return BmpError::kBadRle;
        } else if (value == 1) {
            return std::nullopt;
        } else if (value == 2) {
            if (data.size() - p < 2) return BmpError::kTruncated;
            x += data[p];
            line += data[p + 1];
            p += 2;
            if (x > width || line > height) return BmpError::kBadRle;
        } else {
            const std::size_t padded = std::size_t(value + 1) & ~std::size_t(1);
            if (data.size() - p < std::size_t(value)) return BmpError::kTruncated;
            if (line >= height || x + value > width) return BmpError::kBadRle;
            std::memcpy(row() + x, &data[p], std::size_t(value));
            x += value;
            p += std::min(padded, data.size() - p);
        }
    }
    return BmpError::kTruncated;  // the data ended before its end-of-bitmap mark
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The longest literal stretch written. The format allows 255, but Wine's reader keeps a
// literal's padded length in a byte, so 255 + 1 wraps to 0 and it loses its place; 254
// needs no padding.
constexpr int kLongestLiteral = 254;

// One row as runs of two or more equal indices and literal stretches between them;
// literals shorter than three are written as runs of one, which the format requires.
void EncodeRow(const std::uint8_t* p, int width, std::vector<std::uint8_t>& out) {
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && p[x + run] == p[x]) ++run;
        if (run >= 2) {
            out.push_back(std::uint8_t(run));
            out.push_back(p[x]);
            x += run;
            continue;
        }
        int literal = 0;
        while (x + literal < width && literal < kLongestLiteral &&
               !(x + literal + 1 < width && p[x + literal] == p[x + literal + 1]))
            ++literal;
        if (literal >= 3) {
            out.push_back(0);
            out.push_back(std::uint8_t(literal));
            out.insert(out.end(), p + x, p + x + literal);
            if (literal % 2) out.push_back(0);
        } else {
            for (int i = 0; i < literal; ++i) {
                out.push_back(1);
                out.push_back(p[x + i]);
            }
        }
        x += literal;
    }
}

}  // namespace

const char* Describe(BmpError error) {
    switch (error) {
    case BmpError::kTooShort:
        return "too short for a bitmap";
    case BmpError::kNotBmp:
        return "not a bitmap (no \"BM\")";
    case BmpError::kUnsupportedHeader:
        return "unsupported bitmap header";
    case BmpError::kBadDimensions:
        return "bad width, height or planes";
    case BmpError::kTooLarge:
        return "picture too large";
    case BmpError::kNotEightBit:
        return "not 8 bits per pixel";
    case BmpError::kUnsupportedCompression:
        return "neither uncompressed nor bottom-up RLE8";
    case BmpError::kBadPalette:
        return "bad palette";
    case BmpError::kTruncated:
        return "pixel data truncated";
    case BmpError::kBadRle:
        return "RLE8 data leaves the picture";
    }
    return "bad bitmap";
}

std::optional<IndexedImage> DecodeBmp(std::span<const std::uint8_t> bytes, BmpError* error) {
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize) return Fail(BmpError::kTooShort, error);
    if (bytes[0] != 'B' || bytes[1] != 'M') return Fail(BmpError::kNotBmp, error);
    const std::uint32_t pixelOffset = U32(bytes, 10);
    const std::uint32_t headerSize = U32(bytes, 14);
    if (headerSize < kInfoHeaderSize) return Fail(BmpError::kUnsupportedHeader, error);
    if (headerSize > bytes.size() - kFileHeaderSize) return Fail(BmpError::kTooShort, error);

    const std::int32_t width = std::int32_t(U32(bytes, 18));
    const std::int32_t storedHeight = std::int32_t(U32(bytes, 22));
    if (width <= 0 || storedHeight == 0 || U16(bytes, 26) != 1)
        return Fail(BmpError::kBadDimensions, error);
    const bool topDown = storedHeight < 0;
    const std::int64_t height = topDown ? -std::int64_t(storedHeight) : storedHeight;
    if (width > kMaxBmpSide || height > kMaxBmpSide) return Fail(BmpError::kTooLarge, error);
    if (U16(bytes, 28) != 8) return Fail(BmpError::kNotEightBit, error);
    const std::uint32_t compression = U32(bytes, 30);
    if (compression != kUncompressed && !(compression == kRle8 && !topDown))
        return Fail(BmpError::kUnsupportedCompression, error);

    const std::uint32_t colorsUsed = U32(bytes, 46);
    const std::size_t colors = colorsUsed == 0 ? 256 : colorsUsed;
    const std::size_t paletteAt = kFileHeaderSize + headerSize;
    if (colors > 256 || (bytes.size() - paletteAt) / 4 < colors)
        return Fail(BmpError::kBadPalette, error);
    if (pixelOffset < paletteAt || pixelOffset > bytes.size())
        return Fail(BmpError::kTruncated, error);

    IndexedImage image;
    image.width = width;
    image.height = int(height);
    for (std::size_t i = 0; i < colors; ++i) {
        const std::uint8_t* q = &bytes[paletteAt + 4 * i];
        image.palette[i] = Rgb{q[2], q[1], q[0]};
    }
    image.pixels.assign(std::size_t(width) * std::size_t(height), 0);

    std::span<const std::uint8_t> data = bytes.subspan(pixelOffset);
    if (compression == kUncompressed) {
        if (!ReadUncompressed(data, topDown, image)) return Fail(BmpError::kTruncated, error);
        return image;
    }
    // RLE8 data is as long as the header says, when it says.
    if (const std::uint32_t dataSize = U32(bytes, 34); dataSize != 0) {
        if (dataSize > data.size()) return Fail(BmpError::kTruncated, error);
        data = data.first(dataSize);
    }
    if (auto why = ReadRle8(data, image)) return Fail(*why, error);
    return image;
}

std::vector<std::uint8_t> EncodeBmpRle8(const IndexedImage& image) {
    std::vector<std::uint8_t> data;
    for (int line = 0; line < image.height; ++line) {
        EncodeRow(&image.pixels[std::size_t(image.height - 1 - line) * image.width], image.width,
                  data);
        data.push_back(0);
        data.push_back(line == image.height - 1 ? 1 : 0);
    }

    const std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + 256 * 4;
    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + data.size());
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelOffset + std::uint32_t(data.size()));
    Put32(out, 0);  // reserved
    Put32(out, pixelOffset);
    Put32(out, kInfoHeaderSize);
    Put32(out, std::uint32_t(image.width));
    Put32(out, std::uint32_t(image.height));  // positive: bottom-up
    Put16(out, 1);                            // planes
    Put16(out, 8);                            // bits per pixel
    Put32(out, kRle8);
    Put32(out, std::uint32_t(data.size()));
    Put32(out, 0);  // pixels per metre, across and down: not given
    Put32(out, 0);
    Put32(out, 256);  // colours used
    Put32(out, 256);  // colours important
    for (const Rgb& c : image.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace mdlPaint
