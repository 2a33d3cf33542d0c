#include "preview/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/window_at_96.h"

namespace {

using namespace frmMain;

std::string Show(const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

TEST(Layout, AtNinetySixDpiEveryControlKeepsItsPixels) {
    ASSERT_EQ(std::size(test_support::kWindowAt96), std::size(kControlLayout));
    for (const test_support::PlaceAt96& c : test_support::kWindowAt96) {
        std::optional<ControlLayout> row = LayoutOf(c.id);
        ASSERT_TRUE(row) << c.name;
        EXPECT_EQ(Show(RectAt(row->twips, 96)), Show(c.rect)) << c.name;
    }
    EXPECT_EQ(Show(ClientAt(96)), Show(test_support::kClientAt96));
    EXPECT_FALSE(LayoutOf(0));
    EXPECT_FALSE(LayoutOf(kLblBotPreview + kLabelCount));
}

TEST(Layout, TheTableIsInTabOrderWithEveryIdOnce) {
    const int order[] = {kPicture1,          kPicName,           kTxtQWSkin,
                         kLblTeamPantsColor, kLblTeamShirtColor, kLblPantsColor,
                         kLblShirtColor,     kLblBotPreview + 8, kLblBotPreview + 9,
                         kLblBotPreview + 1, kLblBotPreview + 0, kLblBotPreview + 2,
                         kLblBotPreview + 3, kLblBotPreview + 4, kLblBotPreview + 5,
                         kLblBotPreview + 6, kLblBotPreview + 7, kPicGrid};
    ASSERT_EQ(std::size(order), std::size(kControlLayout));
    for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(kControlLayout[i].id, order[i]);
}

TEST(Layout, PixelsAtRoundsToTheNearestHalfUp) {
    struct Case {
        int twips, dpi, pixels;
    };
    const Case cases[] = {
        {0, 144, 0},      {15, 96, 1},       {90, 120, 8},     // 7.5
        {30, 120, 3},     {975, 120, 81},    {4695, 120, 391},  // 2.5, 81.25, 391.25
        {345, 120, 29},   {975, 144, 98},    {4695, 144, 470},  // 28.75, 97.5, 469.5
        {1485, 144, 149}, {4725, 192, 630},  {1, 96, 0},        // 148.5, 630, 0.07
        {7, 96, 0},       {8, 96, 1},        {-30, 120, -2},    // 0.47, 0.53, -2.5
        {-31, 120, -3},   {-15, 96, -1},     {4725, 480, 1575},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelsAt(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
}

// Worked out by hand from the twips: left and top by the rule, right and bottom by the rule,
// and the size between them.
TEST(Layout, RectsAtOtherDpis) {
    struct Case {
        int dpi, id;
        PixelRect expected;
    };
    const Case cases[] = {
        {120, kPicture1, {85, 3, 306, 26}},
        {120, kLblBotPreview + 0, {30, 8, 51, 23}},
        {120, kPicName, {0, 0, 300, 20}},
        {120, kLblTeamPantsColor, {85, 98, 143, 21}},
        {120, kTxtQWSkin, {295, 75, 91, 24}},
        {144, kPicture1, {102, 3, 368, 32}},
        {144, kLblBotPreview + 0, {36, 9, 62, 29}},
        {144, kPicName, {0, 0, 360, 24}},
        {144, kLblTeamPantsColor, {102, 117, 171, 26}},
        {144, kLblBotPreview + 4, {0, 117, 98, 29}},
        {144, kTxtQWSkin, {354, 90, 110, 29}},
        {192, kPicture1, {136, 4, 490, 42}},
        {192, kLblBotPreview + 0, {48, 12, 82, 38}},
        {192, kLblBotPreview + 8, {472, 48, 66, 34}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(RectAt(LayoutOf(c.id)->twips, c.dpi)), Show(c.expected))
            << c.id << " at " << c.dpi;
    EXPECT_EQ(Show(ClientAt(120)), "0,0 394x124");
    EXPECT_EQ(Show(ClientAt(144)), "0,0 473x149");
    EXPECT_EQ(Show(ClientAt(192)), "0,0 630x198");
}

TEST(Layout, TheNameStripAtEachDpi) {
    const std::pair<int, PixelRect> cases[] = {
        {96, {0, 0, 240, 16}},  {120, {0, 0, 300, 20}}, {144, {0, 0, 360, 24}},
        {192, {0, 0, 480, 32}}, {168, {0, 0, 420, 28}}, {48, {0, 0, 120, 8}},
    };
    for (const auto& [dpi, strip] : cases) EXPECT_EQ(Show(NameStripAt(dpi)), Show(strip)) << dpi;
}

// Every vertical edge (x) or horizontal edge (y) of the window's own controls and of its
// client area, in twips.
std::vector<int> Edges(bool vertical) {
    std::vector<int> edges{0, vertical ? kClientTwips.width : kClientTwips.height};
    for (const ControlLayout& c : kControlLayout) {
        if (c.id == kPicName) continue;  // in Picture1's client area
        const int start = vertical ? c.twips.left : c.twips.top;
        edges.push_back(start);
        edges.push_back(start + (vertical ? c.twips.width : c.twips.height));
    }
    return edges;
}

// Edges that meet or line up in twips (the right edges of the captions, a label's bottom and
// the next one's top) do so in pixels at any DPI, and edges keep their order, so controls
// that do not overlap in twips do not overlap in pixels.
TEST(Layout, NeighboursStayNeighboursAtEveryDpi) {
    for (bool vertical : {true, false}) {
        const std::vector<int> edges = Edges(vertical);
        for (int dpi = 48; dpi <= 960; ++dpi)
            for (int a : edges)
                for (int b : edges) {
                    const int pa = PixelsAt(a, dpi), pb = PixelsAt(b, dpi);
                    if (a == b) {
                        ASSERT_EQ(pa, pb);
                    } else if (a < b) {
                        ASSERT_LE(pa, pb) << a << " and " << b << " at " << dpi;
                    }
                }
    }
    // And each control's own edges: what lies between them is its size.
    for (int dpi = 48; dpi <= 960; ++dpi)
        for (const ControlLayout& c : kControlLayout) {
            const PixelRect r = RectAt(c.twips, dpi);
            ASSERT_EQ(r.x + r.width, PixelsAt(c.twips.left + c.twips.width, dpi));
            ASSERT_EQ(r.y + r.height, PixelsAt(c.twips.top + c.twips.height, dpi));
        }
}

TEST(Layout, TheFontAtEachDpi) {
    const std::pair<int, int> cases[] = {
        {96, 11}, {120, 14}, {144, 17}, {192, 22}, {72, 8}, {168, 19}, {240, 28}, {480, 55},
    };
    for (auto [dpi, pixels] : cases) EXPECT_EQ(FontPixels(dpi), pixels) << dpi;
    EXPECT_EQ(kFontFace, "Verdana");
}

}  // namespace
