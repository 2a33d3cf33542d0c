#include "glyphs/name_render.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "glyphs/glyph_table.h"
#include "support/built_in_sheet.h"

namespace {

using mdlPaint::CellCopy;
using mdlPaint::IndexedImage;
using mdlPaint::RgbImage;
using test_support::BuiltInSheet;
using Name = std::array<std::int16_t, 15>;

class NameRender : public testing::Test {
protected:
    void SetUp() override { mdlSwitches::BuildGlyphTable(); }
};

// A sheet whose every pixel tells its cell and its place in the cell apart from its
// neighbours': index = cell + 16 × column in the cell + row in the cell (mod 256), and a
// palette in which each index has its own colour.
IndexedImage PatternSheet(int edge) {
    IndexedImage sheet;
    sheet.width = sheet.height = edge;
    const int cell = edge / 16;
    for (int i = 0; i < 256; ++i)
        sheet.palette[i] = mdlPaint::Rgb{std::uint8_t(i), std::uint8_t(i ^ 0x55), 7};
    for (int y = 0; y < edge; ++y)
        for (int x = 0; x < edge; ++x) {
            const int g = (y / cell) * 16 + x / cell;
            sheet.pixels.push_back(std::uint8_t(g + 16 * (x % cell) + y % cell));
        }
    return sheet;
}

bool AllBlack(const RgbImage& image, int x0 = 0, int x1 = -1) {
    if (x1 < 0) x1 = image.width;
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.At(x, y) != mdlPaint::Rgb{}) return false;
    return true;
}

TEST_F(NameRender, CellEdgeRoundsHalfToEven) {
    const std::pair<int, int> cases[] = {
        {128, 8}, {256, 16}, {0, 0},   {7, 0},   {8, 0},   {9, 1},    {24, 2},
        {40, 2},  {56, 4},   {135, 8}, {136, 8}, {137, 9}, {152, 10}, {-16, 0},
    };
    for (auto [width, edge] : cases) EXPECT_EQ(mdlPaint::CellEdge(width), edge) << width;
}

TEST_F(NameRender, WorkedExampleCopies) {
    const Name name = {66, 111, 116};
    std::vector<CellCopy> expected = {
        {0, 0, 16, 16, 16, 32, 8, 8},
        {16, 0, 16, 16, 120, 48, 8, 8},
        {32, 0, 16, 16, 32, 56, 8, 8},
    };
    for (int x = 48; x <= 224; x += 16) expected.push_back({x, 0, 16, 16, 0, 16, 8, 8});
    EXPECT_EQ(mdlPaint::NameCellCopies(name, 1, 16, 128), expected);
}

TEST_F(NameRender, CodesAndTheirCells) {
    struct Case {
        std::int16_t code;
        int srcX, srcY;
    };
    const Case cases[] = {
        {193, 8, 96},    {127, 120, 56}, {128, 0, 64}, {159, 120, 72},  {160, 0, 80},
        {254, 112, 120}, {32, 0, 16},    {0, 0, 16},   {1, 0, 16},      {31, 0, 16},
        {255, 0, 16},    {256, 0, 16},   {-1, 0, 16},  {-32768, 0, 16}, {32767, 0, 16},
    };
    for (const Case& c : cases) {
        const CellCopy copy = mdlPaint::NameCellCopy(15, c.code, 16, 8);
        EXPECT_EQ(copy, (CellCopy{224, 0, 16, 16, c.srcX, c.srcY, 8, 8})) << c.code;
    }
}

TEST_F(NameRender, PositionsFollowTheLowerBound) {
    const Name name{};
    EXPECT_EQ(mdlPaint::NameCellCopies(name, 0, 16, 128).front().dstX, -16);
    EXPECT_EQ(mdlPaint::NameCellCopies(name, 3, 16, 128).back().dstX, 16 * 16);
    // The 16-bit position counter stops at 32767.
    std::vector<CellCopy> copies = mdlPaint::NameCellCopies(name, 32760, 16, 128);
    ASSERT_EQ(copies.size(), 8u);
    EXPECT_EQ(copies.back().dstX, 16 * 32766);
    EXPECT_TRUE(mdlPaint::NameCellCopies(std::span<const std::int16_t>{}, 1, 16, 128).empty());
}

TEST_F(NameRender, CodesWithoutGlyphsDrawBlank) {
    const Name name = {0, 1, 31, 32, 255, 256, -1, -32768, 32767, 160, 10, 12};
    std::optional<RgbImage> strip = mdlPaint::RenderName(name, 1, BuiltInSheet(), 240, 16);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(AllBlack(*strip));
}

TEST_F(NameRender, FifteenthPositionEndsAtTheRightEdge) {
    Name name{};
    name[14] = 'W';
    std::optional<RgbImage> strip = mdlPaint::RenderName(name, 1, PatternSheet(128), 240, 16);
    ASSERT_TRUE(strip);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(strip->At(223, y), PatternSheet(128).palette[32 + 16 * 7 + y / 2]);
        EXPECT_EQ(strip->At(224, y), PatternSheet(128).palette[std::uint8_t('W' + y / 2)]);
        EXPECT_EQ(strip->At(239, y), PatternSheet(128).palette[std::uint8_t('W' + 16 * 7 + y / 2)]);
    }
}

// Columns [from, to) of a strip, and whether any of their pixels has ink.
struct Ink {
    int from, to;
    bool some;
};

// A name rendered at a whole-number scale S, checked against the plain rule: strip pixel
// (x, y) of position i is sheet pixel (C × col + (x mod (C × S)) / S, C × row + y / S) for
// cells of C pixels, where col and row are the cell of the code at i (code 0: the blank 32).
struct ScaleCase {
    const char* name;
    IndexedImage (*sheet)();
    Name codes;
    int stripWidth, stripHeight, cell, scale;
    int positions;  // how many positions from the left are checked
    std::vector<Ink> ink;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class NameRenderScale : public NameRender, public testing::WithParamInterface<ScaleCase> {};

TEST_P(NameRenderScale, IsThePlainRule) {
    const ScaleCase& c = GetParam();
    const IndexedImage sheet = c.sheet();
    std::optional<RgbImage> strip =
        mdlPaint::RenderName(c.codes, 1, sheet, c.stripWidth, c.stripHeight);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->width, c.stripWidth);
    ASSERT_EQ(strip->height, c.stripHeight);
    const int edge = c.cell * c.scale;
    for (int y = 0; y < edge; ++y)
        for (int x = 0; x < edge * c.positions; ++x) {
            const int g = c.codes[x / edge] == 0 ? 32 : c.codes[x / edge];
            const int sx = c.cell * (g % 16) + (x % edge) / c.scale;
            const int sy = c.cell * (g / 16) + y / c.scale;
            ASSERT_EQ(strip->At(x, y), sheet.palette[sheet.At(sx, sy)]) << x << "," << y;
        }
    for (const Ink& ink : c.ink)
        EXPECT_EQ(!AllBlack(*strip, ink.from, ink.to), ink.some) << ink.from << ".." << ink.to;
}

INSTANTIATE_TEST_SUITE_P(Scales, NameRenderScale, testing::ValuesIn(std::vector<ScaleCase>{
    // All 15 positions; B has ink, so has glyph 193, while 160 and the empty positions
    // have none.
    {"BoltIsTheSheetDoubled", [] { return BuiltInSheet(); },
     {66, 111, 108, 116, 193, 127, 128, 160}, 240, 16, 8, 2, 15,
     {{0, 16, true}, {64, 80, true}, {7 * 16, 240, false}}},
    {"WideSheetCopiesOneToOne", [] { return PatternSheet(256); }, {65, 200}, 240, 16, 16, 1, 2,
     {}},
    {"TallerStripEnlargesFourTimes", [] { return PatternSheet(128); }, {'k'}, 480, 32, 8, 4, 1,
     {}},
}), [](const auto& info) { return std::string(info.param.name); });

TEST_F(NameRender, SheetsTooSmallForTheirCells) {
    // 8 pixels wide: cells of 0 pixels, nothing is copied.
    IndexedImage narrow = PatternSheet(128);
    narrow.width = 8;
    narrow.pixels.resize(8 * 128);
    const Name name = {'A', 'B'};
    std::optional<RgbImage> strip = mdlPaint::RenderName(name, 1, narrow, 240, 16);
    ASSERT_TRUE(strip);
    EXPECT_TRUE(AllBlack(*strip));
    // Half height: the alternate set lies outside the sheet and its cell stays black.
    IndexedImage low = PatternSheet(128);
    low.height = 64;
    low.pixels.resize(128 * 64);
    const Name high = {'A', 193};
    strip = mdlPaint::RenderName(high, 1, low, 240, 16);
    ASSERT_TRUE(strip);
    EXPECT_FALSE(AllBlack(*strip, 0, 16));
    EXPECT_TRUE(AllBlack(*strip, 16, 32));
    EXPECT_FALSE(AllBlack(*strip, 32, 48));  // the blank cell 32 is on the sheet
}

TEST_F(NameRender, StripSizesBeyondTheLimitsAreRefused) {
    const Name name = {'A'};
    EXPECT_FALSE(mdlPaint::RenderName(name, 1, BuiltInSheet(), 0, 16));
    EXPECT_FALSE(mdlPaint::RenderName(name, 1, BuiltInSheet(), 240, -1));
    EXPECT_FALSE(mdlPaint::RenderName(name, 1, BuiltInSheet(), mdlPaint::kMaxImageSide + 1, 16));
    EXPECT_FALSE(mdlPaint::RenderName(name, 1, BuiltInSheet(), 16384, 16384));
    // A strip narrower than the name clips the cell that does not fit.
    std::optional<RgbImage> strip = mdlPaint::RenderName(name, 1, BuiltInSheet(), 5, 16);
    ASSERT_TRUE(strip);
    EXPECT_FALSE(AllBlack(*strip));
}

TEST_F(NameRender, EnlargeMakesBlocks) {
    RgbImage image{2, 1, {1, 2, 3, 4, 5, 6}};
    std::optional<RgbImage> big = mdlPaint::Enlarge(image, 3);
    ASSERT_TRUE(big);
    ASSERT_EQ(big->width, 6);
    ASSERT_EQ(big->height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(big->At(x, y), (x < 3 ? mdlPaint::Rgb{1, 2, 3} : mdlPaint::Rgb{4, 5, 6}));
    EXPECT_EQ(mdlPaint::Enlarge(image, 1), image);
    EXPECT_FALSE(mdlPaint::Enlarge(image, 0));
    EXPECT_FALSE(mdlPaint::Enlarge(image, 20000));
}

// A picture whose every byte differs from its neighbours', so that a pixel written where
// it should have been left shows.
RgbImage Patterned(int width, int height) {
    RgbImage image{width, height, {}};
    for (int i = 0; i < width * height * 3; ++i) image.rgb.push_back(std::uint8_t(i * 7 + 1));
    return image;
}

// Enlarged three times over a sheet edge, in both directions: the pixels whose source lies
// on the sheet are the sheet's, every other pixel of the picture keeps its own bytes, also
// on the rows that repeat a sheet row.
TEST_F(NameRender, CopyScaledLeavesWhatLiesOffTheSheet) {
    const IndexedImage sheet = PatternSheet(128);
    for (const int sx : {120, 0}) {
        SCOPED_TRACE(sx);
        RgbImage image = Patterned(40, 30);
        const RgbImage before = image;
        mdlPaint::CopyScaled(image, 2, 3, 36, 24, sheet, sx, 124, 12, 8);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int srcX = sx + (x - 2) / 3, srcY = 124 + (y - 3) / 3;
                const bool drawn = x >= 2 && x < 38 && y >= 3 && y < 27 && srcX < 128 && srcY < 128;
                ASSERT_EQ(image.At(x, y), drawn ? sheet.palette[sheet.At(srcX, srcY)] : before.At(x, y))
                    << x << "," << y;
            }
    }
}

// Every pixel count up to a few words' worth and past them, so every count of pixels left
// after whole words: the bytes turned round, the alpha byte set, nothing written after the
// last pixel.
TEST_F(NameRender, CopyAsBgraTurnsEveryPixel) {
    for (int width = 1; width <= 11; ++width) {
        SCOPED_TRACE(width);
        const RgbImage image = Patterned(width, 1);
        std::vector<std::uint8_t> out(std::size_t(width) * 4 + 4, 0x5A);
        mdlPaint::CopyAsBgra(image, out.data());
        for (int i = 0; i < width; ++i) {
            const mdlPaint::Rgb c = image.At(i, 0);
            EXPECT_EQ(out[4 * i], c.b);
            EXPECT_EQ(out[4 * i + 1], c.g);
            EXPECT_EQ(out[4 * i + 2], c.r);
            EXPECT_EQ(out[4 * i + 3], 0xFF);
        }
        EXPECT_EQ(std::vector<std::uint8_t>(out.end() - 4, out.end()), std::vector<std::uint8_t>(4, 0x5A));
    }
}

}  // namespace
