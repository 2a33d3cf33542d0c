#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "icon_text.h"

namespace {

using icongen::IconFromText;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Icon, TheCommittedIconIsMadeFromItsText) {
    std::string text = ReadFile(KOLVANE_SOURCE_DIR "/assets/kolvane-icon.txt");
    std::string ico = ReadFile(KOLVANE_SOURCE_DIR "/assets/kolvane.ico");
    ASSERT_FALSE(text.empty());
    std::string error;
    auto made = IconFromText(text, &error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(std::string(made->begin(), made->end()), ico)
        << "run: build/native/tools/icongen/icongen assets/kolvane-icon.txt assets/kolvane.ico";
}

std::string Picture(char fill, char corner) {
    std::string rows;
    for (int y = 0; y < 32; ++y) {
        std::string row(32, fill);
        if (y == 0) row[0] = corner;
        rows += row + "\n";
    }
    return rows;
}

std::uint32_t At32(const std::vector<std::uint8_t>& b, std::size_t i) {
    return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | std::uint32_t(b[i + 3]) << 24;
}

TEST(Icon, LayoutOfTheFile) {
    std::string text = "# top-left red on see-through\ncolour K 000000\ncolour R FF0000\n"
                       "colour . transparent\npicture\n" + Picture('.', 'R');
    std::string error;
    auto ico = IconFromText(text, &error);
    ASSERT_TRUE(ico) << error;
    const auto& b = *ico;
    ASSERT_EQ(b.size(), 766u);
    EXPECT_EQ(At32(b, 0) & 0xFFFF, 0u);        // reserved
    EXPECT_EQ(At32(b, 2) & 0xFFFF, 1u);        // an icon
    EXPECT_EQ(b[6], 32); EXPECT_EQ(b[7], 32);  // 32 x 32
    EXPECT_EQ(b[8], 16);                       // 16 colours
    EXPECT_EQ(At32(b, 14), 744u);              // image bytes
    EXPECT_EQ(At32(b, 18), 22u);               // image offset
    EXPECT_EQ(At32(b, 22), 40u);               // BITMAPINFOHEADER
    EXPECT_EQ(At32(b, 30), 64u);               // colour image and mask
    EXPECT_EQ(At32(b, 34), 1u | 4u << 16);     // 1 plane, 4 bits per pixel
    EXPECT_EQ(b[66], 0x00); EXPECT_EQ(b[67], 0x00); EXPECT_EQ(b[68], 0xFF);   // red as B, G, R
    // The top row is stored last; its first pixel is red (index 1) in the high nibble.
    const std::size_t xorAt = 62 + 64, andAt = xorAt + 512;
    EXPECT_EQ(b[xorAt + 31 * 16], 0x10);
    EXPECT_EQ(b[xorAt], 0x00);  // see-through pixels use black
    EXPECT_EQ(b[andAt + 31 * 4], 0x7F);
    EXPECT_EQ(b[andAt], 0xFF);
}

struct BadCase {
    const char* what;
    std::string text;
    std::string error;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadIconText : public testing::TestWithParam<BadCase> {};

TEST_P(BadIconText, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(IconFromText(GetParam().text, &error));
    EXPECT_EQ(error, GetParam().error);
}

std::string SixteenColours() {
    std::string s;
    for (int i = 0; i < 17; ++i) s += "colour " + std::string(1, char('a' + i)) + " 000001\n";
    return s;
}

INSTANTIATE_TEST_SUITE_P(Texts, BadIconText, testing::ValuesIn(std::vector<BadCase>{
    {"no picture", "colour K 000000\n", "line 1: the picture needs 32 lines"},
    {"short picture", "colour K 000000\npicture\nKK\n",
     "line 3: a picture line must have 32 characters"},
    {"31 lines", "colour K 000000\npicture\n" + Picture('K', 'K').substr(33),
     "line 33: the picture needs 32 lines"},
    {"33 lines", "colour K 000000\npicture\n" + Picture('K', 'K') + std::string(32, 'K') + "\n",
     "line 35: more than 32 picture lines"},
    {"unknown key", "colour K 000000\npicture\n" + Picture('K', 'Q'),
     "picture row 1: no colour for 'Q'"},
    {"bad hex", "colour K 00000G\n", "line 1: colour must be RRGGBB in hex or 'transparent'"},
    {"short hex", "colour K FFF\n", "line 1: colour must be RRGGBB in hex or 'transparent'"},
    {"key twice", "colour K 000000\ncolour K FFFFFF\n", "line 2: colour K given twice"},
    {"seventeen colours", SixteenColours() + "picture\n" + Picture('a', 'a'),
     "more than 16 colours"},
    {"see-through without black", "colour W FFFFFF\ncolour . transparent\npicture\n" +
     Picture('.', 'W'), "a transparent colour needs the colour 000000 in the palette"},
    {"stray line", "colour K 000000\nhello\n", "line 2: expected 'colour', 'picture' or a comment"},
}));

}  // namespace
