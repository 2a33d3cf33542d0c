#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "text/utf.h"

namespace {

using namespace std::string_literals;
using mdlCommon::DecodeUtf8;
using mdlCommon::Utf8FromWide;
using mdlCommon::ValidUtf8;
using mdlCommon::WideFromUtf8;

// UTF-16 units as wide text, whatever the width of wchar_t.
std::wstring Units(std::u16string_view units) { return {units.begin(), units.end()}; }

std::wstring Units(std::initializer_list<unsigned> units) {
    std::wstring s;
    for (unsigned u : units) s += static_cast<wchar_t>(u);
    return s;
}

// Bytes and the UTF-16 they read as; the compiler writes the expected UTF-16 from \u escapes.
struct BytesCase {
    const char* what;
    std::string bytes;
    std::u16string text;
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.what; }

class Utf8BytesTest : public testing::TestWithParam<BytesCase> {};

// WideFromUtf8 and ValidUtf8 read the bytes by the same rule: both give the row's text.
TEST_P(Utf8BytesTest, ReadAsTheText) {
    const BytesCase& c = GetParam();
    const std::wstring wide = Units(c.text);
    EXPECT_EQ(WideFromUtf8(c.bytes), wide);
    EXPECT_EQ(ValidUtf8(c.bytes), Utf8FromWide(wide));
}

INSTANTIATE_TEST_SUITE_P(Valid, Utf8BytesTest, testing::ValuesIn(std::vector<BytesCase>{
    {"empty", "", u""},
    {"ascii", R"( "C:\Bots\a.bot")", uR"( "C:\Bots\a.bot")"},
    {"nul is a character", "a\0b"s, u"a\0b"s},
    {"two bytes", "B\xC3\xB8t", u"B\u00F8t"},
    {"three bytes", "\xE2\x82\xAC\xE2\x9C\x93", u"\u20AC\u2713"},
    {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"smallest of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", u"\u0080\u0800\U00010000"},
    {"largest of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
     u"\u007F\u07FF\uFFFF\U0010FFFF"},
    {"either side of the surrogates", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
    {"U+FFFD itself", "\xEF\xBF\xBD", u"\uFFFD"},
}));

// Each byte of an overlong form is one U+FFFD: C0 and C1 start nothing, E0 and F0 take no
// second byte that would make one.
INSTANTIATE_TEST_SUITE_P(Overlong, Utf8BytesTest, testing::ValuesIn(std::vector<BytesCase>{
    {"slash in two bytes", "a\xC0\xAF" "b", u"a\uFFFD\uFFFDb"},
    {"largest two-byte overlong", "\xC1\xBF", u"\uFFFD\uFFFD"},
    {"slash in three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"largest three-byte overlong", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
    {"slash in four bytes", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"largest four-byte overlong", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
}));

// An encoded surrogate is one U+FFFD a byte: ED takes only 80..9F next.
INSTANTIATE_TEST_SUITE_P(Surrogate, Utf8BytesTest, testing::ValuesIn(std::vector<BytesCase>{
    {"high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"low surrogate", "\xED\xBF\xBF" "a", u"\uFFFD\uFFFD\uFFFDa"},
    {"a pair, each half encoded", "\xED\xA0\xBD\xED\xB8\x80",
     u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
}));

// Above U+10FFFF each byte is one U+FFFD: F4 takes only 80..8F next, F5..FF start nothing.
INSTANTIATE_TEST_SUITE_P(TooHigh, Utf8BytesTest, testing::ValuesIn(std::vector<BytesCase>{
    {"U+110000", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"lead F5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"five-byte form", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"FE and FF", "\xFE\xFF", u"\uFFFD\uFFFD"},
}));

// A good start cut short is one U+FFFD, and the byte that cut it is read afresh.
INSTANTIATE_TEST_SUITE_P(Truncated, Utf8BytesTest, testing::ValuesIn(std::vector<BytesCase>{
    {"two bytes cut by the end", "a\xC3", u"a\uFFFD"},
    {"three bytes cut by the end", "a\xE2\x82", u"a\uFFFD"},
    {"four bytes cut by the end", "\xF0\x9F\x98", u"\uFFFD"},
    {"cut by a letter", "\xE2\x82" "A", u"\uFFFDA"},
    {"cut by a new character", "\xF0\x9F\xC3\xA9", u"\uFFFD\u00E9"},
    {"E0 with its one good byte", "\xE0\xA0" "x", u"\uFFFDx"},
    {"F4 with its good bytes", "\xF4\x8F\xBF", u"\uFFFD"},
    {"one start cut short after another", "\xE2\xE2\x82", u"\uFFFD\uFFFD"},
}));

// A continuation byte where a character should start is one U+FFFD.
INSTANTIATE_TEST_SUITE_P(Stray, Utf8BytesTest, testing::ValuesIn(std::vector<BytesCase>{
    {"alone", "\x80", u"\uFFFD"},
    {"after a whole character", "\xC3\xA9\xA9", u"\u00E9\uFFFD"},
    {"a run", "\x80\xBF\x80", u"\uFFFD\uFFFD\uFFFD"},
}));

// The step a caller takes to handle bad bytes its own way: how far one character reaches.
struct StepCase {
    const char* what;
    std::string bytes;
    mdlCommon::Utf8Char first;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class DecodeUtf8Test : public testing::TestWithParam<StepCase> {};

TEST_P(DecodeUtf8Test, ReadsTheFirstCharacter) {
    const StepCase& c = GetParam();
    const mdlCommon::Utf8Char got = DecodeUtf8(c.bytes);
    EXPECT_EQ(got.codePoint, c.first.codePoint);
    EXPECT_EQ(got.length, c.first.length);
    EXPECT_EQ(got.valid, c.first.valid);
}

INSTANTIATE_TEST_SUITE_P(Steps, DecodeUtf8Test, testing::ValuesIn(std::vector<StepCase>{
    {"empty", "", {0xFFFD, 0, false}},
    {"ascii", "Ab", {'A', 1, true}},
    {"two bytes and more", "\xC3\xA9x", {0xE9, 2, true}},
    {"four bytes", "\xF0\x9F\x98\x80", {0x1F600, 4, true}},
    {"U+FFFD itself is valid", "\xEF\xBF\xBD", {0xFFFD, 3, true}},
    {"truncated: the good start", "\xE2\x82" "A", {0xFFFD, 2, false}},
    {"truncated four bytes", "\xF4\x8F\xBF", {0xFFFD, 3, false}},
    {"overlong: the lead alone", "\xE0\x80\xAF", {0xFFFD, 1, false}},
    {"stray continuation", "\xBF\xBF", {0xFFFD, 1, false}},
}));

struct WideCase {
    const char* what;
    std::wstring wide;
    std::string utf8;
};

void PrintTo(const WideCase& c, std::ostream* os) { *os << c.what; }

class Utf8FromWideTest : public testing::TestWithParam<WideCase> {};

TEST_P(Utf8FromWideTest, Converts) {
    EXPECT_EQ(Utf8FromWide(GetParam().wide), GetParam().utf8);
}

// A surrogate pair is its code point; a surrogate without its partner is one U+FFFD.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8FromWideTest, testing::ValuesIn(std::vector<WideCase>{
    {"empty", L"", ""},
    {"ascii", LR"( "C:\Bots\a.bot")", R"( "C:\Bots\a.bot")"},
    {"two bytes", Units({'B', 0xF8, 't'}), "B\xC3\xB8t"},
    {"three bytes", Units({0x20AC, 0x2713}), "\xE2\x82\xAC\xE2\x9C\x93"},
    {"surrogate pair", Units({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},
    {"highest code point", Units({0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF"},
    {"lone high surrogate at the end", Units({'a', 0xD83D}), "a\xEF\xBF\xBD"},
    {"lone low surrogate", Units({0xDE00, 'a'}), "\xEF\xBF\xBD" "a"},
    {"high surrogate before a letter", Units({0xD83D, 'a'}), "\xEF\xBF\xBD" "a"},
    {"two high surrogates then a low", Units({0xD83D, 0xD83D, 0xDE00}),
     "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {"largest of each length", Units({0x7F, 0x7FF, 0xFFFF}), "\x7F\xDF\xBF\xEF\xBF\xBF"},
    {"smallest of each length", Units({0x80, 0x800, 0xD800, 0xDC00}),
     "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80"},
}));

#if WCHAR_MAX > 0xFFFF
TEST(Utf8FromWide, WideUnitsAboveTheBmpAreCodePoints) {
    EXPECT_EQ(Utf8FromWide(Units({0x1F600})), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8FromWide(Units({0x110000})), "\xEF\xBF\xBD");
}
#endif

TEST(AppendUtf8, WritesNoSurrogateAndNothingAboveTheLastCodePoint) {
    std::string out;
    for (char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        mdlCommon::AppendUtf8(out, cp);
    }
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
