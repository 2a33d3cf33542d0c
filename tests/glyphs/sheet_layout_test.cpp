// The built-in glyph sheet against the layout the name strip relies on.
#include <gtest/gtest.h>

#include <set>

#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "support/built_in_sheet.h"

namespace {

using mdlPaint::Rgb;
using test_support::BuiltInSheet;

const std::set<int> kEmptyCells = {10, 12, 32, 138, 140, 160};

std::uint8_t Pixel(int glyph, int x, int y) {
    return BuiltInSheet().At(8 * (glyph % 16) + x, 8 * (glyph / 16) + y);
}

bool HasInk(int glyph) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (Pixel(glyph, x, y) != 0) return true;
    return false;
}

TEST(GlyphSheetLayout, SizeAndStoredForm) {
    const std::span<const std::uint8_t> bytes = mdlPaint::GlyphSheetBmp();
    ASSERT_GE(bytes.size(), 1078u);
    EXPECT_EQ(bytes[30], 1) << "RLE8";
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 1078) << "pixels after 256 palette entries";
    EXPECT_EQ(BuiltInSheet().width, 128);
    EXPECT_EQ(BuiltInSheet().height, 128);
}

TEST(GlyphSheetLayout, BackgroundIsEntryZeroBlack) {
    EXPECT_EQ(BuiltInSheet().palette[0], Rgb{});
    // No other colour in use is black, so what looks like background is entry 0.
    for (std::uint8_t index :
         std::set<std::uint8_t>(BuiltInSheet().pixels.begin(), BuiltInSheet().pixels.end())) {
        if (index != 0) {
            EXPECT_NE(BuiltInSheet().palette[index], Rgb{}) << int(index);
        }
    }
}

// The printable characters keep their right-hand column clear, so that letters side by
// side in the strip never touch; only the underscore is meant to join up.
TEST(GlyphSheetLayout, CharactersKeepASpaceToTheRight) {
    for (int g = 0; g < 256; ++g) {
        const int c = g % 128;
        if (c < 33 || c > 126 || c == '_') continue;
        for (int y = 0; y < 8; ++y) EXPECT_EQ(Pixel(g, 7, y), 0) << g << " row " << y;
    }
}

TEST(GlyphSheetLayout, InkExactlyOutsideTheEmptyCells) {
    for (int g = 0; g < 256; ++g) EXPECT_EQ(HasInk(g), !kEmptyCells.count(g)) << g;
}

TEST(GlyphSheetLayout, AlternateSetIsTheSameShapesRecoloured) {
    std::set<std::uint8_t> white, other;
    for (int g = 0; g < 128; ++g)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const std::uint8_t a = Pixel(g, x, y), b = Pixel(g + 128, x, y);
                ASSERT_EQ(a == 0, b == 0) << g << " at " << x << "," << y;
                if (a) white.insert(a);
                if (b) other.insert(b);
            }
    for (std::uint8_t i : white) {
        const Rgb c = BuiltInSheet().palette[i];
        EXPECT_TRUE(c.r == c.g && c.g == c.b && c.r >= 128) << "white or light grey: " << int(i);
        EXPECT_FALSE(other.count(i)) << int(i);
    }
    for (std::uint8_t i : other) {
        const Rgb c = BuiltInSheet().palette[i];
        EXPECT_TRUE(c.r > c.g && c.g >= c.b) << "red or brown: " << int(i);
    }
}

}  // namespace
