#include "sheet_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "glyphs/glyph_sheet.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The committed bitmap is what glyphsheet makes of the committed source, byte for byte.
TEST(SheetSource, CommittedBitmapMatchesItsSource) {
    const std::string dir = KOLVANE_SOURCE_DIR "/assets/";
    std::string error;
    std::optional<mdlPaint::IndexedImage> sheet =
        glyphsheet::ParseSheetSource(ReadFile(dir + "glyphs.txt"), error);
    ASSERT_TRUE(sheet) << error;
    const std::vector<std::uint8_t> made = mdlPaint::EncodeBmpRle8(*sheet);
    const std::string file = ReadFile(dir + "glyphs.bmp");
    const std::vector<std::uint8_t> committed(file.begin(), file.end());
    EXPECT_TRUE(made == committed) << "assets/glyphs.bmp is out of date: run scripts/pictures";
}

// A small valid source: two colours, a swap, and cell n drawn with n's lowest bits.
std::string ValidSource() {
    std::string s =
        "# test\npalette 0 . 0 0 0\npalette 1 # 255 255 255\npalette 9 R 200 40 0\n"
        "alternate #=R\n";
    for (int n = 0; n < 128; ++n) {
        s += "cell " + std::to_string(n) + " label words\n";
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x <= 8; ++x) s += x == 8 ? '\n' : (x == y && (n & 1) ? '#' : '.');
    }
    return s;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
    s.replace(s.find(from), from.size(), to);
    return s;
}

TEST(SheetSource, ReadsPaletteCellsAndTheAlternateSet) {
    std::string error;
    std::optional<mdlPaint::IndexedImage> sheet =
        glyphsheet::ParseSheetSource(ValidSource(), error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->palette[9], (mdlPaint::Rgb{200, 40, 0}));
    EXPECT_EQ(sheet->palette[2], mdlPaint::Rgb{});
    // Cell 1 (column 1, row 0) has its diagonal in entry 1, cell 129 in entry 9.
    EXPECT_EQ(sheet->At(8 + 3, 3), 1);
    EXPECT_EQ(sheet->At(8 + 3, 64 + 3), 9);
    EXPECT_EQ(sheet->At(8 + 3, 4), 0);
    EXPECT_EQ(sheet->At(16 + 3, 3), 0);  // cell 2 is even: empty
}

TEST(SheetSource, MalformedSourcesSayWhere) {
    const std::string good = ValidSource();
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"unknown line", Replace(good, "# test", "colour 1"), "line 1: unknown line 'colour'"},
        {"background not black", Replace(good, "palette 0 . 0 0 0", "palette 0 . 0 0 1"),
         "line 2: palette entry 0 must be black"},
        {"character twice", Replace(good, "palette 9 R", "palette 9 #"),
         "line 4: character '#' used twice"},
        {"entry twice", Replace(good, "palette 9 R", "palette 1 R"),
         "line 4: palette entry 1 given twice"},
        {"number out of range", Replace(good, "200 40 0", "256 40 0"),
         "line 4: palette numbers are 0..255"},
        {"swap before palette", Replace(good, "#=R", "#=Q"),
         "line 5: alternate: give the palette first"},
        {"swap of background", Replace(good, "#=R", ".=R"),
         "line 5: alternate: background stays background, ink stays ink"},
        {"swap to background", Replace(good, "#=R", "#=."),
         "line 5: alternate: background stays background, ink stays ink"},
        {"cell out of range", Replace(good, "cell 5 ", "cell 128 "),
         "line 51: cells are numbered 0..127"},
        {"cell twice", Replace(good, "cell 5 ", "cell 4 "), "line 51: cell 4 drawn twice"},
        {"short row", Replace(good, "cell 0 label words\n........", "cell 0 label words\n......."),
         "line 7: a cell row is 8 characters"},
        {"unknown colour", Replace(good, "cell 0 label words\n.", "cell 0 label words\nx"),
         "line 7: 'x' is not in the palette"},
        {"cell missing", good.substr(0, good.find("cell 127 ")), "cell 127 is missing"},
        {"source ends in a cell", good.substr(0, good.size() - 9),
         "line 1156: cell 127 ends early"},
        {"no cells", good.substr(0, good.find("cell 0")), "cell 0 is missing"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(glyphsheet::ParseSheetSource(c.text, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
