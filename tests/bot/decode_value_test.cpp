#include <gtest/gtest.h>

#include <optional>

#include "bot/bot_reader.h"

namespace {

using enum mdlBot::ValueForm;

// The form matters as much as the value: --check's messages follow it, and a line of one
// form that carries the value of another ("wait;impulse abc" and "wait;impulse 32" both
// carry 32) must not pass for it.
struct DecodeCase {
    std::string line;
    mdlBot::ValueForm form;
    std::optional<std::int16_t> value;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    if (c.line.size() <= 60) *os << '"' << c.line << '"';
    else *os << '"' << c.line.substr(0, 40) << "...\" (" << c.line.size() << " characters)";
}

class DecodeValueTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeValueTest, Decodes) {
    EXPECT_EQ(mdlBot::DecodeValue(GetParam().line), GetParam().value);
    EXPECT_EQ(mdlBot::FormOf(GetParam().line), GetParam().form);
}

const std::optional<std::int16_t> kNoValue;

INSTANTIATE_TEST_SUITE_P(Lines, DecodeValueTest, testing::ValuesIn(std::vector<DecodeCase>{
    {"wait;impulse 65", Number, 65},
    {"wait;impulse 65 and more text", Number, 65},
    {"wait;impulse 65 ", Number, 65},
    {"wait;impulse +65", Number, 65},
    {"wait;impulse -3", Number, -3},
    {"wait;impulse 2.5", Number, 2},
    {"wait;impulse 3.5", Number, 4},
    {"wait;impulse 2.6", Number, 3},
    {"wait;impulse 2.50000000000000000001", Number, 3},  // exact decimal, not a double
    {"wait;impulse -2.5", Number, -2},
    {"wait;impulse -0.5", Number, 0},
    {"wait;impulse 0.5", Number, 0},
    {"wait;impulse 1.5", Number, 2},
    {"wait;impulse .5", Number, 0},
    {"wait;impulse 7.", Number, 7},
    {"wait;impulse 0", Number, 0},
    {"wait;impulse -0", Number, 0},
    {"wait;impulse 000000000000000000065", Number, 65},
    // The end of a number text on both sides of where the search for it changes its way.
    {"wait;impulse 0000065 1", Number, 65},
    {"wait;impulse 00000065 1", Number, 65},
    {"wait;impulse 000000065 1", Number, 65},
    {"wait;impulse 00000065", Number, 65},
    {"wait;impulse 000000065", Number, 65},
    {"wait;impulse 0000006x 1", NotNumeric, 32},
    {"wait;impulse 00000006x 1", NotNumeric, 32},
    // Four digits and a sign or none are read at once; five or more the long way.
    {"wait;impulse 9999", Number, 9999},
    {"wait;impulse -9999", Number, -9999},
    {"wait;impulse +0065", Number, 65},
    {"wait;impulse 12345", Number, 12345},
    {"wait;impulse 123 ", Number, 123},
    {"wait;impulse 1-2", NotNumeric, 32},
    {"wait;impulse 32767", Number, 32767},
    {"wait;impulse 32767.5", NoValue, kNoValue},
    {"wait;impulse 32767.49999", Number, 32767},
    {"wait;impulse 32768", NoValue, kNoValue},
    {"wait;impulse -32768", Number, -32768},
    {"wait;impulse -32768.5", Number, -32768},
    {"wait;impulse -32768.51", NoValue, kNoValue},
    {"wait;impulse 40000", NoValue, kNoValue},
    {"wait;impulse 99999999999999999999999", NoValue, kNoValue},
    {"wait;impulse_0", Zero, 0},
    {"wait;impulse_0 65", Zero, 0},
    {"wait;rand", Random, 14},
    {"wait;random", Random, 14},
    {"wait;impulse abc", NotNumeric, 32},
    {"wait;impulse 32", Number, 32},
    {"wait;impulse 6x", NotNumeric, 32},
    {"wait;impulse ", NotNumeric, 32},
    {"wait;impulse  65", NotNumeric, 32},
    {"wait;impulse +", NotNumeric, 32},
    {"wait;impulse .", NotNumeric, 32},
    {"wait;impulse 1.2.3", NotNumeric, 32},
    {"wait;impulse --1", NotNumeric, 32},
    {"wait;impulse 1e3", NotNumeric, 32},
    {"wait;impulse 0x10", NotNumeric, 32},
    {"wait;impulse 1,000", NotNumeric, 32},
    {"wait;impulse 65\t", NotNumeric, 32},
    {"wait;impulse\t65", Other, 0},
    {"wait;impulse65", Other, 0},
    {"wait;shirt=", Other, 0},
    {"wait;addbot", Other, 0},
    {"Wait;impulse 65", Other, 0},
    // The number text's one trailing space counts towards its 32,767 characters.
    {"wait;impulse " + std::string(32766, '0') + "7", Number, 7},
    {"wait;impulse " + std::string(32765, '0') + "7 tail", Number, 7},
    {"wait;impulse " + std::string(32766, '0') + "7 tail", TooLong, kNoValue},
    // Too long counts before numeric.
    {"wait;impulse " + std::string(40000, 'x'), TooLong, kNoValue},
    {"wait;impulse " + std::string(40000, '5') + " x", TooLong, kNoValue},
}));

}  // namespace
