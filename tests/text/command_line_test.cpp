#include <gtest/gtest.h>

#include <cwchar>

#include "text/command_line.h"

namespace {

using mdlCommon::ArgumentText;
using mdlCommon::Utf8FromWide;

struct LineCase {
    const char* what;
    std::wstring line;
    std::wstring argument;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class ArgumentTextTest : public testing::TestWithParam<LineCase> {};

TEST_P(ArgumentTextTest, IsWhatFollowsTheProgramName) {
    EXPECT_EQ(std::wstring(ArgumentText(GetParam().line)), GetParam().argument);
}

INSTANTIATE_TEST_SUITE_P(Lines, ArgumentTextTest, testing::ValuesIn(std::vector<LineCase>{
    {"shell verb", LR"("C:\Program Files\kolvane\kolvane.exe" " C:\My Bots\Bolt.bot")",
     LR"(" C:\My Bots\Bolt.bot")"},
    {"bare path with blanks", LR"(kolvane.exe C:\My Bots\Bolt.bot)", LR"(C:\My Bots\Bolt.bot)"},
    {"quotes around words", LR"(kolvane.exe words "a.bot" more)", LR"(words "a.bot" more)"},
    {"two adjacent quotes", LR"(kolvane.exe "")", LR"("")"},
    {"one stray quote", LR"(kolvane.exe a"b.bot)", LR"(a"b.bot)"},
    {"blanks and tabs after the name go", L"kolvane.exe \t  x.bot", L"x.bot"},
    {"blanks at the end stay", L"kolvane.exe x.bot  \t", L"x.bot  \t"},
    {"blanks inside stay", L"kolvane.exe a  b", L"a  b"},
    {"name only", L"kolvane.exe", L""},
    {"quoted name only", LR"("C:\My Tools\kolvane.exe")", L""},
    {"name and blanks only", LR"("C:\My Tools\kolvane.exe"   )", L""},
    {"empty line", L"", L""},
    {"a leading blank gives an empty name", L" x.bot", L"x.bot"},
    {"quotes inside the name", LR"(C:\a"b c"d\kolvane.exe arg)", L"arg"},
    {"a quote right after the name continues it", LR"("C:\k.exe""x y" z)", L"z"},
    {"an unclosed quoted name runs to the end", LR"("C:\My Tools\kolvane.exe x)", L""},
    {"a tab ends an unquoted name", L"kolvane.exe\tx", L"x"},
}));

TEST(ArgumentText, LiesWithinTheCommandLine) {
    std::wstring line = L"kolvane.exe x.bot";
    std::wstring_view argument = ArgumentText(line);
    EXPECT_EQ(argument.data(), line.data() + 12);
}

struct Utf8Case {
    const char* what;
    std::wstring wide;
    std::string utf8;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }

class Utf8FromWideTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8FromWideTest, Converts) {
    EXPECT_EQ(Utf8FromWide(GetParam().wide), GetParam().utf8);
}

std::wstring Units(std::initializer_list<unsigned> units) {
    std::wstring s;
    for (unsigned u : units) s += static_cast<wchar_t>(u);
    return s;
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8FromWideTest, testing::ValuesIn(std::vector<Utf8Case>{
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
}));

#if WCHAR_MAX > 0xFFFF
TEST(Utf8FromWide, WideUnitsAboveTheBmpAreCodePoints) {
    EXPECT_EQ(Utf8FromWide(Units({0x1F600})), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8FromWide(Units({0x110000})), "\xEF\xBF\xBD");
}
#endif

}  // namespace
