// The name strip painted on GDI in this process: frmMain's picGrid holds the built-in
// sheet from its creation, and PaintName leaves in picName's image exactly the pixels of
// the portable render, for other bounds, strip heights and sheets too.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "glyphs/glyph_sheet_bytes.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "support/built_in_sheet.h"
#include "support/same_pixels.h"
#include "win_support/picture_pixels.h"
#include "window/paint_name.h"
#include "window/frm_main.h"
#include "win32/picture_box.h"

namespace {

using namespace frmMain;
using mdlPaint::IndexedImage;
using mdlPaint::RgbImage;
using test_support::BuiltInSheet;
using test_support::SamePixels;

void NothingOnLoad(HWND) {}

// A 256 × 256 sheet of 16-pixel cells whose every pixel differs from its neighbours, so
// that any copy but a 1:1 one of the right cell shows.
IndexedImage PatternSheet256() {
    IndexedImage sheet;
    sheet.width = sheet.height = 256;
    for (int i = 0; i < 256; ++i)
        sheet.palette[i] = mdlPaint::Rgb{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i ^ 0x5A)};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) sheet.pixels.push_back(std::uint8_t(x * 7 + y * 13));
    return sheet;
}

// Puts the picture into the box through the same path as the built-in sheet.
bool SetPicture(HWND box, const IndexedImage& picture) {
    std::vector<std::uint8_t> bmp = mdlPaint::EncodeBmpRle8(picture);
    return mdlPaint::SetPictureFromBmp(box, bmp);
}

class PaintTest : public testing::Test {
protected:
    void SetUp() override {
        mdlSwitches::BuildGlyphTable();
        form = Load(GetModuleHandleW(nullptr), NothingOnLoad);
        ASSERT_TRUE(form);
        strip = Control(form, kPicName);
        grid = Control(form, kPicGrid);
    }
    void TearDown() override {
        if (IsWindow(form)) DestroyWindow(form);
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    HWND form = nullptr, strip = nullptr, grid = nullptr;
};

SIZE OuterSize(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    return {r.right - r.left, r.bottom - r.top};
}

TEST_F(PaintTest, PicGridHoldsTheBuiltInSheetFromItsCreation) {
    EXPECT_EQ(OuterSize(grid).cx, 128);
    EXPECT_EQ(OuterSize(grid).cy, 128);
    EXPECT_TRUE(SamePixels(win_test::PicturePixels(grid), mdlPaint::ToRgb(BuiltInSheet())));
    EXPECT_FALSE(IsWindowVisible(grid));
}

TEST_F(PaintTest, TheStripIsBlackBeforeItIsPainted) {
    EXPECT_TRUE(SamePixels(win_test::PicturePixels(strip), *mdlPaint::BlackImage(240, 16)));
}

struct PaintCase {
    const char* name;
    std::vector<std::int16_t> codes;
    std::int16_t lowerBound;
    int stripHeight;  // picName's height for this case
    bool patternSheet;  // a 256-pixel sheet in picGrid instead of the built-in one
};

void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

class PaintNameTest : public PaintTest, public testing::WithParamInterface<PaintCase> {};

TEST_P(PaintNameTest, LeavesThePortableRender) {
    const PaintCase& c = GetParam();
    IndexedImage sheet = c.patternSheet ? PatternSheet256() : BuiltInSheet();
    if (c.patternSheet) {
        ASSERT_TRUE(SetPicture(grid, sheet));
        ASSERT_EQ(OuterSize(grid).cx, 256);
        ASSERT_TRUE(SamePixels(win_test::PicturePixels(grid), mdlPaint::ToRgb(sheet)));
    }
    if (c.stripHeight != 16)
        SetWindowPos(strip, nullptr, 0, 0, 240, c.stripHeight, SWP_NOMOVE | SWP_NOZORDER);
    // Whatever the strip showed before is cleared.
    const std::vector<std::int16_t> full(15, 'W');
    mdlPaint::PaintName(full, 1, strip, grid);

    mdlPaint::PaintName(c.codes, c.lowerBound, strip, grid);
    std::optional<RgbImage> want =
        mdlPaint::RenderName(c.codes, c.lowerBound, sheet, 240, c.stripHeight);
    ASSERT_TRUE(want);
    EXPECT_TRUE(SamePixels(win_test::PicturePixels(strip), *want));
}

// The codes of a text's bytes, 0..255.
std::vector<std::int16_t> Text(const char* s) {
    std::vector<std::int16_t> codes;
    for (; *s; ++s) codes.push_back(static_cast<unsigned char>(*s));
    return codes;
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintNameTest, testing::ValuesIn(std::vector<PaintCase>{
    {"FifteenPositions", Text("Quorvel Bot 042"), 1, 16, false},
    {"NoCodesClearsTheStrip", {}, 1, 16, false},
    {"LowerBoundZeroPutsTheFirstCellLeftOfTheStrip", Text("Bot"), 0, 16, false},
    {"LowerBoundThreeStartsAtTheThirdCell", Text("Bot"), 3, 16, false},
    {"CodesPastTheRightEdgeAreCut", Text("Twenty characters!!!"), 1, 16, false},
    {"ATallerStripScalesTheCellsWithIt", Text("Bot\xC1"), 1, 32, false},
    {"A256PixelSheetGives16PixelCellsCopied1To1", Text("Bolt \xC1\xA0~\x7F!"), 1, 16, true},
}), [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, PaintBotNameDrawsTheRecordsNameCodes) {
    mdlBot::BotRecord bot;
    bot.NameCodes = {66, 111, 108, 116, 193, -1, 300, 160, 127, 31};
    mdlBot::PaintBotName(bot, form);
    EXPECT_TRUE(SamePixels(win_test::PicturePixels(strip),
                           *mdlPaint::RenderName(bot.NameCodes, 1, BuiltInSheet(), 240, 16)));
}

TEST_F(PaintTest, SetPictureFromBmpRefusesWhatIsNoBmpAndLeavesTheBox) {
    std::vector<std::uint8_t> bmp(mdlPaint::GlyphSheetBmp().begin(), mdlPaint::GlyphSheetBmp().end());
    EXPECT_FALSE(mdlPaint::SetPictureFromBmp(grid, {}));
    EXPECT_FALSE(mdlPaint::SetPictureFromBmp(grid, std::span(bmp).first(1000)));
    bmp[28] = 24;  // bits per pixel
    EXPECT_FALSE(mdlPaint::SetPictureFromBmp(grid, bmp));
    EXPECT_EQ(OuterSize(grid).cx, 128);
    EXPECT_TRUE(SamePixels(win_test::PicturePixels(grid), mdlPaint::ToRgb(BuiltInSheet())));
}

}  // namespace
