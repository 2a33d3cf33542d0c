#include <gtest/gtest.h>

#include "glyphs/glyph_table.h"

namespace {

TEST(GlyphTable, CodesWithAndWithoutGlyphs) {
    mdlSwitches::BuildGlyphTable();
    struct Case { std::int16_t code; std::int16_t glyph; };
    const Case cases[] = {
        {0, 0}, {1, 0}, {31, 0}, {32, 32}, {65, 65}, {127, 127}, {128, 128}, {159, 159},
        {160, 160}, {193, 193}, {254, 254}, {255, 0}, {256, 0}, {-1, 0}, {-32768, 0}, {32767, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(mdlSwitches::GlyphFor(c.code), c.glyph) << c.code;
}

}  // namespace
