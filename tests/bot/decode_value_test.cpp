#include <gtest/gtest.h>

#include <optional>

#include "bot/bot_reader.h"

namespace {

struct DecodeCase {
    std::string line;
    std::optional<std::int16_t> value;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    if (c.line.size() <= 60) *os << '"' << c.line << '"';
    else *os << '"' << c.line.substr(0, 40) << "...\" (" << c.line.size() << " characters)";
}

class DecodeValueTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeValueTest, Decodes) {
    EXPECT_EQ(mdlBot::DecodeValue(GetParam().line), GetParam().value);
}

const std::optional<std::int16_t> kNoValue;

INSTANTIATE_TEST_SUITE_P(Lines, DecodeValueTest, testing::ValuesIn(std::vector<DecodeCase>{
    {"wait;impulse 65", 65},
    {"wait;impulse 65 and more text", 65},
    {"wait;impulse 65 ", 65},
    {"wait;impulse +65", 65},
    {"wait;impulse -3", -3},
    {"wait;impulse 2.5", 2},
    {"wait;impulse 3.5", 4},
    {"wait;impulse 2.6", 3},
    {"wait;impulse 2.50000000000000000001", 3},  // exact decimal, not a double
    {"wait;impulse -2.5", -2},
    {"wait;impulse -0.5", 0},
    {"wait;impulse 0.5", 0},
    {"wait;impulse 1.5", 2},
    {"wait;impulse .5", 0},
    {"wait;impulse 7.", 7},
    {"wait;impulse 0", 0},
    {"wait;impulse -0", 0},
    {"wait;impulse 000000000000000000065", 65},
    // The end of a number text on both sides of where the search for it changes its way.
    {"wait;impulse 0000065 1", 65},
    {"wait;impulse 00000065 1", 65},
    {"wait;impulse 000000065 1", 65},
    {"wait;impulse 00000065", 65},
    {"wait;impulse 000000065", 65},
    {"wait;impulse 0000006x 1", 32},
    {"wait;impulse 00000006x 1", 32},
    // Four digits and a sign or none are read at once; five or more the long way.
    {"wait;impulse 9999", 9999},
    {"wait;impulse -9999", -9999},
    {"wait;impulse +0065", 65},
    {"wait;impulse 12345", 12345},
    {"wait;impulse 123 ", 123},
    {"wait;impulse 1-2", 32},
    {"wait;impulse 32767", 32767},
    {"wait;impulse 32767.5", kNoValue},
    {"wait;impulse 32767.49999", 32767},
    {"wait;impulse 32768", kNoValue},
    {"wait;impulse -32768", -32768},
    {"wait;impulse -32768.5", -32768},
    {"wait;impulse -32768.51", kNoValue},
    {"wait;impulse 40000", kNoValue},
    {"wait;impulse 99999999999999999999999", kNoValue},
    {"wait;impulse_0", 0},
    {"wait;impulse_0 65", 0},
    {"wait;rand", 14},
    {"wait;random", 14},
    {"wait;impulse abc", 32},
    {"wait;impulse 6x", 32},
    {"wait;impulse ", 32},
    {"wait;impulse  65", 32},
    {"wait;impulse +", 32},
    {"wait;impulse .", 32},
    {"wait;impulse 1.2.3", 32},
    {"wait;impulse --1", 32},
    {"wait;impulse 1e3", 32},
    {"wait;impulse 0x10", 32},
    {"wait;impulse 1,000", 32},
    {"wait;impulse 65\t", 32},
    {"wait;impulse\t65", 0},
    {"wait;impulse65", 0},
    {"wait;shirt=", 0},
    {"wait;addbot", 0},
    {"Wait;impulse 65", 0},
    // The number text's one trailing space counts towards its 32,767 characters.
    {"wait;impulse " + std::string(32766, '0') + "7", 7},
    {"wait;impulse " + std::string(32765, '0') + "7 tail", 7},
    {"wait;impulse " + std::string(32766, '0') + "7 tail", kNoValue},
    {"wait;impulse " + std::string(40000, 'x'), kNoValue},  // too long counts before numeric
    {"wait;impulse " + std::string(40000, '5') + " x", kNoValue},
}));

}  // namespace
