#include "glyphs/glyph_sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using mdlPaint::BmpError;
using mdlPaint::DecodeBmp;
using mdlPaint::EncodeBmpRle8;
using mdlPaint::IndexedImage;
using Bytes = std::vector<std::uint8_t>;

IndexedImage Picture(int width, int height, std::function<std::uint8_t(int, int)> index) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < 256; ++i)
        image.palette[i] =
            mdlPaint::Rgb{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(index(x, y));
    return image;
}

void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

void Set16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// An RLE8 file of width × height whose pixel data is exactly rle.
Bytes RleFile(int width, int height, const Bytes& rle) {
    Bytes b = EncodeBmpRle8(Picture(width, height, [](int, int) { return 0; }));
    b.resize(1078);
    b.insert(b.end(), rle.begin(), rle.end());
    Set32(b, 2, std::uint32_t(b.size()));
    Set32(b, 34, std::uint32_t(rle.size()));
    return b;
}

// The same picture stored uncompressed, rows padded to four bytes.
Bytes UncompressedFile(const IndexedImage& image, bool topDown) {
    Bytes b = EncodeBmpRle8(image);
    b.resize(1078);
    const int stride = (image.width + 3) / 4 * 4;
    for (int stored = 0; stored < image.height; ++stored) {
        const int y = topDown ? stored : image.height - 1 - stored;
        for (int x = 0; x < stride; ++x) b.push_back(x < image.width ? image.At(x, y) : 0);
    }
    Set32(b, 2, std::uint32_t(b.size()));
    Set32(b, 22, std::uint32_t(topDown ? -image.height : image.height));
    Set32(b, 30, 0);
    Set32(b, 34, 0);
    return b;
}

std::optional<BmpError> ErrorOf(const Bytes& b) {
    BmpError why{};
    if (DecodeBmp(b, &why)) return std::nullopt;
    return why;
}

TEST(GlyphSheetBmp, StoredFormHeaders) {
    const IndexedImage image = Picture(128, 128, [](int x, int y) { return (x / 8 + y / 8) % 3; });
    const Bytes b = EncodeBmpRle8(image);
    ASSERT_GT(b.size(), 1078u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(b[at]) | b[at + 1] << 8 | b[at + 2] << 16 |
               std::uint32_t(b[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return b[at] | b[at + 1] << 8; };
    EXPECT_EQ(u32(2), b.size());
    EXPECT_EQ(u32(10), 1078u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 128u);
    EXPECT_EQ(u32(22), 128u);  // positive: bottom-up
    EXPECT_EQ(u16(26), 1);
    EXPECT_EQ(u16(28), 8);
    EXPECT_EQ(u32(30), 1u);  // RLE8
    EXPECT_EQ(u32(34), b.size() - 1078);
    EXPECT_EQ(u32(46), 256u);
    EXPECT_EQ(u32(50), 256u);
    EXPECT_EQ(b[54 + 4 * 7 + 0], image.palette[7].b);
    EXPECT_EQ(b[54 + 4 * 7 + 2], image.palette[7].r);
    EXPECT_EQ(b.end()[-2], 0);  // end of bitmap
    EXPECT_EQ(b.end()[-1], 1);
}

TEST(GlyphSheetBmp, Rle8RoundTrip) {
    struct Case {
        const char* what;
        IndexedImage image;
    };
    const Case cases[] = {
        {"one pixel", Picture(1, 1, [](int, int) { return 9; })},
        {"odd literal stretches", Picture(7, 3, [](int x, int y) { return x * 3 + y; })},
        {"runs longer than 255", Picture(600, 2, [](int x, int) { return x < 400 ? 5 : 6; })},
        {"literals longer than 255", Picture(700, 2, [](int x, int y) { return (x + y) % 251; })},
        {"runs of two between literals",
         Picture(13, 4, [](int x, int y) { return "aabcddefgghij"[x] + y; })},
        {"every index", Picture(256, 3, [](int x, int y) { return (x * 7 + y) % 256; })},
    };
    for (const Case& c : cases) {
        BmpError why{};
        std::optional<IndexedImage> back = DecodeBmp(EncodeBmpRle8(c.image), &why);
        ASSERT_TRUE(back) << c.what << ": " << mdlPaint::Describe(why);
        EXPECT_EQ(*back, c.image) << c.what;
    }
}

TEST(GlyphSheetBmp, UncompressedBothRowOrders) {
    const IndexedImage image = Picture(5, 3, [](int x, int y) { return 10 * y + x; });
    for (bool topDown : {false, true}) {
        std::optional<IndexedImage> back = DecodeBmp(UncompressedFile(image, topDown));
        ASSERT_TRUE(back) << topDown;
        EXPECT_EQ(*back, image) << topDown;
    }
}

TEST(GlyphSheetBmp, Rle8SkippedPixelsAreIndexZero) {
    // 4 × 3: bottom row "7 7" then end of line; a jump of (1, 1) lands on the top row's
    // second pixel, which gets 9; the rest is never given.
    const Bytes rle = {2, 7, 0, 0, 0, 2, 1, 1, 1, 9, 0, 1};
    std::optional<IndexedImage> image = DecodeBmp(RleFile(4, 3, rle));
    ASSERT_TRUE(image);
    const std::vector<std::uint8_t> expected = {0, 9, 0, 0, /**/ 0, 0, 0, 0, /**/ 7, 7, 0, 0};
    EXPECT_EQ(image->pixels, expected);
}

TEST(GlyphSheetBmp, PaletteShorterThan256) {
    Bytes b = UncompressedFile(Picture(2, 1, [](int x, int) { return x ? 200 : 1; }), false);
    Set32(b, 46, 2);  // two colours; the pixels still start at 1078
    std::optional<IndexedImage> image = DecodeBmp(b);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->palette[1], (mdlPaint::Rgb{1, 254, 0}));
    EXPECT_EQ(image->palette[200], mdlPaint::Rgb{});  // not given: black
}

TEST(GlyphSheetBmp, MalformedInputIsRefused) {
    const Bytes good = EncodeBmpRle8(Picture(8, 4, [](int x, int y) { return x ^ y; }));
    const Bytes flat = UncompressedFile(Picture(8, 4, [](int x, int) { return x; }), false);
    auto with = [](Bytes b, std::function<void(Bytes&)> change) {
        change(b);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        BmpError error;
    };
    const Case cases[] = {
        {"empty", {}, BmpError::kTooShort},
        {"headers cut", Bytes(good.begin(), good.begin() + 53), BmpError::kTooShort},
        {"no BM", with(good, [](Bytes& b) { b[1] = 'A'; }), BmpError::kNotBmp},
        {"core header", with(good, [](Bytes& b) { Set32(b, 14, 12); }),
         BmpError::kUnsupportedHeader},
        {"header past the file", with(good, [](Bytes& b) { Set32(b, 14, 0x7FFFFFFF); }),
         BmpError::kTooShort},
        {"width 0", with(good, [](Bytes& b) { Set32(b, 18, 0); }), BmpError::kBadDimensions},
        {"width negative", with(good, [](Bytes& b) { Set32(b, 18, std::uint32_t(-8)); }),
         BmpError::kBadDimensions},
        {"height 0", with(good, [](Bytes& b) { Set32(b, 22, 0); }), BmpError::kBadDimensions},
        {"two planes", with(good, [](Bytes& b) { Set16(b, 26, 2); }), BmpError::kBadDimensions},
        {"huge width", with(good, [](Bytes& b) { Set32(b, 18, 0x7FFFFFFF); }), BmpError::kTooLarge},
        {"huge height", with(good, [](Bytes& b) { Set32(b, 22, mdlPaint::kMaxBmpSide + 1); }),
         BmpError::kTooLarge},
        {"most negative height", with(flat, [](Bytes& b) { Set32(b, 22, 0x80000000u); }),
         BmpError::kTooLarge},
        {"24 bits", with(good, [](Bytes& b) { Set16(b, 28, 24); }), BmpError::kNotEightBit},
        {"RLE4", with(good, [](Bytes& b) { Set32(b, 30, 2); }), BmpError::kUnsupportedCompression},
        {"bit fields", with(good, [](Bytes& b) { Set32(b, 30, 3); }),
         BmpError::kUnsupportedCompression},
        {"RLE8 top-down", with(good, [](Bytes& b) { Set32(b, 22, std::uint32_t(-4)); }),
         BmpError::kUnsupportedCompression},
        {"257 colours", with(good, [](Bytes& b) { Set32(b, 46, 257); }), BmpError::kBadPalette},
        {"palette cut", Bytes(good.begin(), good.begin() + 54 + 4 * 255 + 3),
         BmpError::kBadPalette},
        {"pixels past the file",
         with(good, [](Bytes& b) { Set32(b, 10, std::uint32_t(b.size() + 1)); }),
         BmpError::kTruncated},
        {"pixels inside the headers", with(good, [](Bytes& b) { Set32(b, 10, 20); }),
         BmpError::kTruncated},
        {"uncompressed one byte short", Bytes(flat.begin(), flat.end() - 1), BmpError::kTruncated},
        {"RLE size past the file",
         with(good, [](Bytes& b) { Set32(b, 34, std::uint32_t(b.size())); }), BmpError::kTruncated},
        {"RLE size cuts the data", with(good, [](Bytes& b) { Set32(b, 34, 6); }),
         BmpError::kTruncated},
        {"RLE without its end", RleFile(8, 4, {8, 1, 0, 0}), BmpError::kTruncated},
        {"RLE jump cut", RleFile(8, 4, {0, 2, 1}), BmpError::kTruncated},
        {"RLE literal cut", RleFile(8, 4, {0, 5, 1, 2, 3}), BmpError::kTruncated},
        {"RLE run past the row", RleFile(8, 4, {9, 1, 0, 1}), BmpError::kBadRle},
        {"RLE runs past the row", RleFile(8, 4, {5, 1, 4, 1, 0, 1}), BmpError::kBadRle},
        {"RLE literal past the row", RleFile(8, 4, {4, 1, 0, 5, 1, 2, 3, 4, 5, 0, 0, 1}),
         BmpError::kBadRle},
        {"RLE rows past the top", RleFile(8, 1, {0, 0, 1, 1, 0, 1}), BmpError::kBadRle},
        {"RLE ends of line past the top", RleFile(8, 1, {0, 0, 0, 0, 0, 1}), BmpError::kBadRle},
        {"RLE jump past the row", RleFile(8, 4, {0, 2, 9, 0, 0, 1}), BmpError::kBadRle},
        {"RLE jump past the top", RleFile(8, 4, {0, 2, 0, 5, 0, 1}), BmpError::kBadRle},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.bytes), c.error) << c.what;
}

// Every shorter piece of a good file is refused, never read past its end.
TEST(GlyphSheetBmp, EveryTruncationIsRefused) {
    const IndexedImage image = Picture(37, 9, [](int x, int y) { return x % 5 == 0 ? y : x * y; });
    for (const Bytes& full : {EncodeBmpRle8(image), UncompressedFile(image, false)}) {
        for (std::size_t n = 0; n < full.size(); ++n) {
            Bytes cut(full.begin(), full.begin() + n);
            // Without its data size the RLE8 reader itself must notice the end.
            if (cut.size() >= 38) Set32(cut, 34, 0);
            EXPECT_FALSE(DecodeBmp(cut)) << n << " of " << full.size();
        }
        EXPECT_TRUE(DecodeBmp(full));
    }
}

}  // namespace
