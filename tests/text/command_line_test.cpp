#include <gtest/gtest.h>

#include "text/command_line.h"

namespace {

using mdlCommon::ArgumentText;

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

}  // namespace
