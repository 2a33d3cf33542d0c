#include "preview/thumbnail.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "glyphs/glyph_table.h"
#include "preview/color_table.h"
#include "support/built_in_sheet.h"
#include "support/same_pixels.h"

namespace {

using mdlBot::BotRecord;
using mdlPaint::IndexedImage;
using mdlPaint::Rgb;
using mdlPaint::RgbImage;
using preview::RenderThumbnail;

using test_support::SamePixels;

const IndexedImage& Sheet() { return test_support::BuiltInSheet(); }

class Thumbnail : public testing::Test {
protected:
    void SetUp() override { mdlSwitches::BuildGlyphTable(); }
};

BotRecord Named(std::string_view name) {
    BotRecord bot;
    for (std::size_t i = 0; i < name.size() && i < bot.NameCodes.size(); ++i)
        bot.NameCodes[i] = static_cast<unsigned char>(name[i]);
    return bot;
}

struct Box {
    int x, y, width, height;
};

RgbImage Crop(const RgbImage& image, Box b) {
    RgbImage out{b.width, b.height, {}};
    for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x) {
            const Rgb c = image.At(x, y);
            out.rgb.insert(out.rgb.end(), {c.r, c.g, c.b});
        }
    return out;
}

bool AllOf(const RgbImage& image, Box b, Rgb c) {
    for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x)
            if (image.At(x, y) != c) return false;
    return true;
}

// The name strip of the first `cells` characters with every pixel a scale × scale block:
// what the thumbnail must hold, pixel for pixel.
RgbImage Strip(const BotRecord& bot, int cells, int scale) {
    RgbImage strip = *mdlPaint::RenderName(std::span(bot.NameCodes.data(), std::size_t(cells)), 1,
                                           Sheet(), cells * 8, 8);
    return *mdlPaint::Enlarge(strip, scale);
}

// Where needle lies in the top band of image, pixel for pixel; none when nowhere.
std::optional<std::pair<int, int>> Find(const RgbImage& image, const RgbImage& needle, int band) {
    for (int y = 0; y + needle.height <= band; ++y)
        for (int x = 0; x + needle.width <= image.width; ++x)
            if (Crop(image, {x, y, needle.width, needle.height}) == needle)
                return std::pair{x, y};
    return std::nullopt;
}

TEST_F(Thumbnail, IsSquareAtEverySizeUpToTheLargest) {
    const BotRecord bot = Named("Bolt");
    for (int size : {1, 2, 3, 5, 8, 15, 16, 17, 31, 32, 33, 63, 64, 95, 96, 97, 255, 256, 257,
                     1024, preview::kMaxThumbnailSize}) {
        std::optional<RgbImage> t = RenderThumbnail(bot, Sheet(), size);
        ASSERT_TRUE(t) << size;
        EXPECT_EQ(t->width, size);
        EXPECT_EQ(t->height, size);
        EXPECT_EQ(t->rgb.size(), std::size_t(size) * size * 3);
    }
    for (int size : {0, -1, -256, preview::kMaxThumbnailSize + 1, 1 << 30})
        EXPECT_FALSE(RenderThumbnail(bot, Sheet(), size)) << size;
}

// One picture drawn into after another, of another bot and another size, as the shell
// extension does: each comes out as a picture of its own would, and a size out of range
// leaves the last one as it was.
TEST_F(Thumbnail, DrawnIntoAnEarlierPictureIsThePictureOfItsOwn) {
    BotRecord wide = Named("WWWWWWWWWWWWWWW");
    wide.Shirt = 4;
    wide.TeamPants = mdlBot::kRandomColor;
    const BotRecord small = Named("Bo");
    RgbImage image;
    for (const auto& [bot, size] : std::vector<std::pair<const BotRecord*, int>>{
             {&wide, 300}, {&small, 96}, {&wide, 97}, {&small, 256}, {&small, 1}}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(preview::DrawThumbnail(image, *bot, Sheet(), size));
        EXPECT_EQ(image, *RenderThumbnail(*bot, Sheet(), size));
    }
    const RgbImage last = image;
    EXPECT_FALSE(preview::DrawThumbnail(image, wide, Sheet(), 0));
    EXPECT_FALSE(preview::DrawThumbnail(image, wide, Sheet(), preview::kMaxThumbnailSize + 1));
    EXPECT_EQ(image, last);
}

// The name as the strip draws it, at a whole-number scale, centred across: as large as
// fits, or at the smallest sizes as many whole characters as fit.
struct NameCase {
    const char* name;
    int size;
    int scale;
    int cells;  // characters shown
};

class ThumbnailName : public Thumbnail, public testing::WithParamInterface<NameCase> {};

TEST_P(ThumbnailName, IsTheStripEnlargedByAWholeNumber) {
    const NameCase& c = GetParam();
    const BotRecord bot = Named(c.name);
    const RgbImage t = *RenderThumbnail(bot, Sheet(), c.size);
    const RgbImage strip = Strip(bot, c.cells, c.scale);
    std::optional<std::pair<int, int>> at = Find(t, strip, c.size * 3 / 8 + c.size / 32 + 1);
    ASSERT_TRUE(at) << "no exact copy of the strip at scale " << c.scale;
    EXPECT_NEAR(at->first + strip.width / 2, c.size / 2, 1);
    // One more character, or one step larger, is not there.
    if (c.cells < int(std::string_view(c.name).size())) {
        EXPECT_FALSE(Find(t, Strip(bot, c.cells + 1, c.scale), c.size));
    }
    EXPECT_FALSE(Find(t, Strip(bot, c.cells, c.scale + 1), c.size));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThumbnailName, testing::ValuesIn(std::vector<NameCase>{
    {"Bolt", 256, 7, 4},
    {"Bolt", 96, 2, 4},
    {"Bolt", 32, 1, 3},
    {"Bo", 256, 11, 2},  // as high as the name's band allows
    {"WWWWWWWWWWWWWWW", 256, 2, 15},
    {"WWWWWWWWWWWWWWW", 96, 1, 11},
    {"WWWWWWWWWWWWWWW", 32, 1, 3},
    {"Bolt", 24, 1, 2},  // the smallest size with room for a character
}));

TEST_F(Thumbnail, BlankCellsAtTheEndDoNotCount) {
    BotRecord spaced = Named("Bo   ");
    spaced.NameCodes[5] = 160;   // draws an empty cell
    spaced.NameCodes[6] = 5;     // no glyph: the blank cell
    spaced.NameCodes[7] = -300;  // outside the character set: the blank cell
    for (int size : {32, 96, 256})
        EXPECT_TRUE(SamePixels(*RenderThumbnail(spaced, Sheet(), size),
                               *RenderThumbnail(Named("Bo"), Sheet(), size)))
            << size;
}

TEST_F(Thumbnail, BlankCellsBeforeTheNameKeepTheirPlace) {
    const BotRecord bot = Named("  Bo");
    const RgbImage t = *RenderThumbnail(bot, Sheet(), 256);
    EXPECT_TRUE(Find(t, Strip(bot, 4, 7), 110));
}

TEST_F(Thumbnail, NoNameLeavesTheBandBlack) {
    const RgbImage t = *RenderThumbnail(BotRecord{}, Sheet(), 256);
    EXPECT_TRUE(AllOf(t, {0, 0, 256, 100}, Rgb{}));
}

// The four swatches at the sizes Explorer asks for most, and at sizes between: shirt and
// pants above, team shirt and team pants below, a margin of a 32nd of the size around
// them and a gap of a 64th between.
struct Layout {
    int size;
    Box shirt, pants, teamShirt, teamPants;
    int frame;     // the unset frame's thickness
    int question;  // the scale of the random swatch's "?": three quarters of its shorter side
};

const Layout kLayouts[] = {
    {256, {8, 102, 118, 71}, {130, 102, 118, 71}, {8, 177, 118, 71}, {130, 177, 118, 71}, 4, 6},
    {200, {6, 79, 92, 56}, {102, 79, 92, 56}, {6, 138, 92, 56}, {102, 138, 92, 56}, 3, 5},
    {96, {3, 37, 44, 27}, {49, 37, 44, 27}, {3, 66, 44, 27}, {49, 66, 44, 27}, 1, 2},
    {64, {2, 25, 29, 18}, {33, 25, 29, 18}, {2, 44, 29, 18}, {33, 44, 29, 18}, 1, 1},
    {32, {1, 13, 14, 8}, {17, 13, 14, 8}, {1, 23, 14, 8}, {17, 23, 14, 8}, 1, 1},
};

enum class Look { Filled, Random, Unset, Other };

Look LookOf(const RgbImage& t, Box b, int frame, Rgb expected) {
    if (AllOf(t, b, expected)) return Look::Filled;
    const Rgb grey = preview::kColorTable[mdlBot::kRandomColor].color.rgb;
    const Box inside{b.x + frame, b.y + frame, b.width - 2 * frame, b.height - 2 * frame};
    if (AllOf(t, {b.x, b.y, b.width, frame}, preview::kUnsetFrame) &&
        AllOf(t, {b.x, b.y + b.height - frame, b.width, frame}, preview::kUnsetFrame) &&
        AllOf(t, {b.x, b.y, frame, b.height}, preview::kUnsetFrame) &&
        AllOf(t, {b.x + b.width - frame, b.y, frame, b.height}, preview::kUnsetFrame) &&
        AllOf(t, inside, Rgb{}))
        return Look::Unset;
    // The random swatch: the table's grey, with the white "?" glyph in its middle.
    std::set<std::array<int, 3>> colours;
    for (int y = b.y; y < b.y + b.height; ++y)
        for (int x = b.x; x < b.x + b.width; ++x) {
            const Rgb c = t.At(x, y);
            colours.insert({c.r, c.g, c.b});
        }
    if (t.At(b.x, b.y) == grey && t.At(b.x + b.width - 1, b.y + b.height - 1) == grey &&
        colours.count({255, 255, 255}) && !colours.count({0, 0, 0}))
        return Look::Random;
    return Look::Other;
}

TEST_F(Thumbnail, SwatchesShowTheTableColoursRandomAndUnset) {
    struct Row {
        mdlBot::ColorIndex c;
        Look look;
    };
    std::vector<Row> rows;
    for (mdlBot::ColorIndex c = 0; c < 14; ++c) rows.push_back({c, Look::Filled});
    rows.push_back({14, Look::Random});
    for (mdlBot::ColorIndex c : {15, 16, -3, -32768, 32767}) rows.push_back({c, Look::Unset});

    for (const Layout& l : kLayouts)
        for (const Row& r : rows) {
            // Each colour in each place, the other three another colour.
            for (int place = 0; place < 4; ++place) {
                BotRecord bot = Named("Bolt");
                mdlBot::ColorIndex* fields[4] = {&bot.Shirt, &bot.Pants, &bot.TeamShirt,
                                                  &bot.TeamPants};
                for (int i = 0; i < 4; ++i) *fields[i] = i == place ? r.c : mdlBot::ColorIndex(3);
                const RgbImage t = *RenderThumbnail(bot, Sheet(), l.size);
                const Box boxes[4] = {l.shirt, l.pants, l.teamShirt, l.teamPants};
                const Rgb green = preview::kColorTable[3].color.rgb;
                const Rgb expected =
                    r.c >= 0 && r.c < 14 ? preview::kColorTable[r.c].color.rgb
                                         : Rgb{1, 2, 3};
                EXPECT_EQ(LookOf(t, boxes[place], l.frame, expected), r.look)
                    << "size " << l.size << ", colour " << r.c << ", place " << place;
                for (int i = 0; i < 4; ++i) {
                    if (i == place) continue;
                    EXPECT_TRUE(AllOf(t, boxes[i], green)) << l.size << " " << i;
                }
            }
        }
}

// The random swatch: the table's grey, and the "?" glyph's pixels in its middle, each a
// block of the layout's scale, its black left out.
TEST_F(Thumbnail, TheRandomSwatchHoldsTheQuestionMarkAtItsScale) {
    constexpr int kCell = 8, kQuestionMark = '?';
    const Rgb grey = preview::kColorTable[mdlBot::kRandomColor].color.rgb;
    for (const Layout& l : kLayouts) {
        BotRecord bot;
        bot.TeamPants = mdlBot::kRandomColor;
        const RgbImage t = *RenderThumbnail(bot, Sheet(), l.size);
        const Box b = l.teamPants;
        const int edge = kCell * l.question;
        const int x0 = b.x + (b.width - edge) / 2, y0 = b.y + (b.height - edge) / 2;
        RgbImage expected = Crop(t, b);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                Rgb c = grey;
                const int u = b.x + x - x0, v = b.y + y - y0;
                if (u >= 0 && v >= 0 && u < edge && v < edge) {
                    const Rgb g = Sheet().palette[Sheet().At(kCell * (kQuestionMark % 16) + u / l.question,
                                                             kCell * (kQuestionMark / 16) + v / l.question)];
                    if (g != Rgb{}) c = g;
                }
                std::uint8_t* p = &expected.rgb[(std::size_t(y) * b.width + x) * 3];
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
            }
        EXPECT_TRUE(Crop(t, b) == expected) << l.size;
    }
}

// Around and between the name and the swatches there is only black.
TEST_F(Thumbnail, TheRestIsBlack) {
    for (const Layout& l : kLayouts) {
        BotRecord bot;
        bot.Shirt = bot.Pants = bot.TeamShirt = bot.TeamPants = 0;  // white
        RgbImage t = *RenderThumbnail(bot, Sheet(), l.size);
        for (const Box& b : {l.shirt, l.pants, l.teamShirt, l.teamPants}) {
            EXPECT_TRUE(AllOf(t, b, Rgb{255, 255, 255}));
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x) {
                    std::uint8_t* p = &t.rgb[(std::size_t(y) * t.width + x) * 3];
                    p[0] = p[1] = p[2] = 0;
                }
        }
        EXPECT_TRUE(AllOf(t, {0, 0, l.size, l.size}, Rgb{})) << l.size;
    }
}

}  // namespace
