// The PNG writer, checked by an independent reader: libpng gives back every pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "glyphs/glyph_table.h"
#include "png_file.h"
#include "preview/thumbnail.h"
#include "support/bolt_record.h"
#include "support/built_in_sheet.h"

#include <zlib.h>

namespace {

// width × height pixels, each a different colour, so that a swapped channel, a shifted row
// or a lost column shows.
mdlPaint::RgbImage Pattern(int width, int height) {
    mdlPaint::RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    std::uint8_t* p = image.rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            *p++ = std::uint8_t(x * 7 + y);
            *p++ = std::uint8_t(y * 13);
            *p++ = std::uint8_t((x ^ y) * 31 + 1);
        }
    }
    return image;
}

struct SizeCase {
    int width, height;
};

class PngRoundTrip : public testing::TestWithParam<SizeCase> {};

TEST_P(PngRoundTrip, LibpngReadsBackEveryPixel) {
    const mdlPaint::RgbImage image = Pattern(GetParam().width, GetParam().height);
    const std::string path = testing::TempDir() + "png_round_trip_" +
                             std::to_string(image.width) + "x" + std::to_string(image.height) +
                             ".png";
    std::string error;
    ASSERT_TRUE(pngfile::WritePng(path, image, error)) << error;
    std::optional<mdlPaint::RgbImage> back = pngfile::ReadPng(path, error);
    std::remove(path.c_str());
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, image);
}

// One pixel; odd widths; the name strip; the largest strip botinfo writes (--scale 32).
INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         testing::Values(SizeCase{1, 1}, SizeCase{7, 3}, SizeCase{1, 300},
                                         SizeCase{240, 16}, SizeCase{7680, 512}));

TEST(PngWrite, RefusesWhatIsNoPicture) {
    EXPECT_FALSE(pngfile::EncodePng({0, 0, {}}));
    EXPECT_FALSE(pngfile::EncodePng({2, 2, std::vector<std::uint8_t>(11)}));
    EXPECT_FALSE(pngfile::EncodePng({-1, 1, {}}));
}

TEST(PngWrite, ReportsAFileItCannotWrite) {
    const mdlPaint::RgbImage image = Pattern(2, 2);
    std::string error;
    EXPECT_FALSE(pngfile::WritePng(testing::TempDir() + "no/such/dir/x.png", image, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // A NUL would end the name early and write some other file.
    const std::string cut = testing::TempDir() + "png_cut";
    EXPECT_FALSE(pngfile::WritePng(cut + std::string("\0.png", 5), image, error));
    EXPECT_FALSE(std::filesystem::exists(cut));
    EXPECT_FALSE(error.empty());
}

// The same pixels always give the same bytes: the release is reproducible only so. Bolt's
// thumbnail, deflated at zlib's best compression, is these 948 bytes.
TEST(PngWrite, GivesTheSameBytesForTheSamePixels) {
    mdlSwitches::BuildGlyphTable();
    const std::optional<std::string> png = pngfile::EncodePng(
        *preview::RenderThumbnail(test_support::BoltRecord(), test_support::BuiltInSheet(), 256));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->size(), 948u);
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(png->data()), uInt(png->size())), 0x03e7176cu);
}

// A write that only fails when the file is closed (the picture fits the C library's
// buffer) is a failure too.
TEST(PngWrite, ReportsAFailureThatOnlyClosingShows) {
    std::string error;
    EXPECT_FALSE(pngfile::WritePng("/dev/full", Pattern(4, 4), error));
    EXPECT_EQ(error, "No space left on device");
}

}  // namespace
