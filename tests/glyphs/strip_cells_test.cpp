// The name strip at other DPIs: its cells are the sheet's enlarged by a whole factor, so it
// never blurs, and they sit in the strip's box as the window shows them.
#include <gtest/gtest.h>

#include <array>

#include "glyphs/glyph_sheet_bytes.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "preview/layout.h"

namespace {

using mdlPaint::RgbImage;
using Name = std::array<std::int16_t, 15>;

class StripCells : public testing::Test {
protected:
    void SetUp() override { mdlSwitches::BuildGlyphTable(); }
};

const mdlPaint::IndexedImage& Sheet() {
    static const mdlPaint::IndexedImage sheet = *mdlPaint::DecodeBmp(mdlPaint::GlyphSheetBmp());
    return sheet;
}

const Name kName = {'Q', 'u', 'o', 'r', 'v', 'e', 'l', ' ', 193, 127, 160, '~', 'W', '0', 'M'};

RgbImage StripAt(int dpi, const Name& name = kName) {
    const frmMain::PixelRect box = frmMain::NameStripAt(dpi);
    return *mdlPaint::RenderName(name, 1, Sheet(), box.width, box.height);
}

TEST_F(StripCells, TheLargestWholeFactorThatFitsTheHeight) {
    struct Case {
        int stripHeight, cellEdge, edge;
    };
    const Case cases[] = {
        {16, 8, 16}, {20, 8, 16}, {23, 8, 16}, {24, 8, 24}, {28, 8, 24}, {32, 8, 32},
        {8, 8, 8},   {15, 8, 8},  {16, 16, 16}, {40, 16, 32}, {7, 8, 7},  {1, 8, 1},
        {0, 8, 0},   {16, 0, 0},  {16, -8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlPaint::StripCellEdge(c.stripHeight, c.cellEdge), c.edge)
            << c.stripHeight << " high, sheet cells of " << c.cellEdge;
}

TEST_F(StripCells, AtEachDpiTheCellsAreWholeMultiplesOfTheSheets) {
    // 96: 2 → 16 pixels, 120: 2 in a strip 20 high, 144: 3 → 24, 192: 4 → 32.
    const std::pair<int, mdlPaint::CellCopy> cases[] = {
        {96, {224, 0, 16, 16, 104, 32, 8, 8}},
        {120, {224, 2, 16, 16, 104, 32, 8, 8}},
        {144, {336, 0, 24, 24, 104, 32, 8, 8}},
        {192, {448, 0, 32, 32, 104, 32, 8, 8}},
        {168, {336, 2, 24, 24, 104, 32, 8, 8}},
    };
    for (const auto& [dpi, copy] : cases)
        EXPECT_EQ(mdlPaint::NameCellCopy(15, 'M', frmMain::NameStripAt(dpi).height, 8), copy)
            << dpi;
}

// At 192 DPI the strip is the 96-DPI one with every pixel doubled.
TEST_F(StripCells, At192DpiTheStripIsThe96DpiOneDoubled) {
    EXPECT_EQ(StripAt(192), *mdlPaint::Enlarge(StripAt(96), 2));
}

// At 144 DPI every sheet pixel is a 3 × 3 block: the 48-DPI strip (cells copied 1:1) tripled.
TEST_F(StripCells, At144DpiEverySheetPixelIsThreeByThree) {
    const RgbImage oneToOne = StripAt(48);
    ASSERT_EQ(oneToOne.width, 120);
    ASSERT_EQ(oneToOne.height, 8);
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 8; ++y) {
            const int g = kName[x / 8];
            ASSERT_EQ(oneToOne.At(x, y), Sheet().palette[Sheet().At(8 * (g % 16) + x % 8,
                                                                    8 * (g / 16) + y)]);
        }
    EXPECT_EQ(StripAt(144), *mdlPaint::Enlarge(oneToOne, 3));
}

// At 120 DPI the strip is 300 × 20: the 96-DPI cells, two rows down, black around them.
TEST_F(StripCells, At120DpiTheCellsAreCentredInTheTallerStrip) {
    const RgbImage strip = StripAt(120), at96 = StripAt(96);
    ASSERT_EQ(strip.width, 300);
    ASSERT_EQ(strip.height, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool inCells = y >= 2 && y < 18 && x < 240;
            const mdlPaint::Rgb expected = inCells ? at96.At(x, y - 2) : mdlPaint::Rgb{};
            ASSERT_EQ(strip.At(x, y), expected) << x << "," << y;
        }
}

// An odd spare row goes below the cells.
TEST_F(StripCells, AnOddSpareRowGoesBelow) {
    const RgbImage strip = *mdlPaint::RenderName(kName, 1, Sheet(), 240, 21);
    const RgbImage at96 = StripAt(96);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(strip.At(x, y), y >= 2 && y < 18 ? at96.At(x, y - 2) : mdlPaint::Rgb{})
                << x << "," << y;
}

// A strip lower than one sheet cell shrinks the cells to its height, and nothing is cut.
TEST_F(StripCells, AStripLowerThanASheetCellShrinksTheCells) {
    const Name wide = {'W', 'W'};
    const RgbImage strip = *mdlPaint::RenderName(wide, 1, Sheet(), 60, 4);
    const std::vector<mdlPaint::CellCopy> copies = mdlPaint::NameCellCopies(wide, 1, 4, 128);
    EXPECT_EQ(copies[1], (mdlPaint::CellCopy{4, 0, 4, 4, 56, 40, 8, 8}));
    bool ink = false;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y) ink = ink || strip.At(x, y) != mdlPaint::Rgb{};
    EXPECT_TRUE(ink);
}

}  // namespace
