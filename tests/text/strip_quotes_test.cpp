#include <gtest/gtest.h>

#include "text/strip_quotes.h"

namespace {

struct QuoteCase {
    std::string argument;
    std::string path;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << '[' << c.argument << ']'; }

class StripQuotesTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(StripQuotesTest, TakesWhatLiesBetweenTheFirstTwoQuotes) {
    EXPECT_EQ(mdlCommon::StripQuotes(GetParam().argument), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Arguments, StripQuotesTest, testing::ValuesIn(std::vector<QuoteCase>{
    {"\" C:\\My Bots\\Bolt.bot\"", " C:\\My Bots\\Bolt.bot"},  // the shell verb's form
    {"C:\\My Bots\\Bolt.bot", "C:\\My Bots\\Bolt.bot"},
    {"\"C:\\bots\\a.bot\"", "C:\\bots\\a.bot"},
    {"words \"a.bot\" more words", "a.bot"},
    {"\"\"", ""},
    {"a\"b", "a\"b"},
    {"\"", "\""},
    {"\"a\"b\"c", "a"},
    {"\"  a.bot  \"", "  a.bot  "},
    {"a.bot  ", "a.bot  "},
    {"", ""},
}));

}  // namespace
