#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bot/bot_reader.h"
#include "bot/bot_writer.h"
#include "bot/reader_cases.h"
#include "support/bolt_record.h"

using mdlBot::BotRecord;
using mdlBot::kFalse;
using mdlBot::kTrue;

namespace {

BotRecord ReadText(std::string_view text) {
    BotRecord bot;
    mdlBot::ReadBotStream(bot, *mdlBot::BotFileFromText(text));
    return bot;
}

BotRecord ReadBack(const BotRecord& bot) { return ReadText(mdlBot::BotFileText(bot, "test")); }

BotRecord Bolt() { return test_support::BoltRecord(); }

struct WriteCase {
    const char* name;
    BotRecord (*record)();
    std::string text;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

const WriteCase kWriteCases[] = {
    // Nothing set: the name alone, empty, so that the file still sets something.
    {"defaults", [] { return BotRecord{}; },
     "// test\r\nwait;name=\r\nwait;impulse_0\r\nwait;addbot\r\n"},
    {"bolt", Bolt,
     "// test\r\n"
     "wait;name=\r\nwait;impulse 66\r\nwait;impulse 111\r\nwait;impulse 108\r\nwait;impulse 116\r\n"
     "wait;impulse_0\r\n"
     "wait;shirt=\r\nwait;impulse 4\r\n"
     "wait;pants=\r\nwait;rand\r\n"
     "wait;teamshirt=\r\nwait;rand\r\n"
     "wait;skin=\r\nwait;impulse 0\r\n"
     "wait;qwskin=\r\nwait;impulse 98\r\nwait;impulse 97\r\nwait;impulse 115\r\nwait;impulse 101\r\n"
     "wait;impulse_0\r\n"
     "wait;skill=\r\nwait;impulse 150\r\n"
     "wait;addbot\r\n"},
    // A full name and a full QW skin keep their zero lines: the line after the last code
    // that fits is consumed, and the zero line is what may be consumed there.
    {"full_sequences",
     [] {
         BotRecord b;
         b.NameCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
         b.QWSkinCodes = {65, 66, 67, 68, 69, 70, 71, 72, 73};
         b.QWSkinSet = kTrue;
         b.TeamPants = 3;
         return b;
     },
     "// test\r\nwait;name=\r\n"
     "wait;impulse 1\r\nwait;impulse 2\r\nwait;impulse 3\r\nwait;impulse 4\r\nwait;impulse 5\r\n"
     "wait;impulse 6\r\nwait;impulse 7\r\nwait;impulse 8\r\nwait;impulse 9\r\nwait;impulse 10\r\n"
     "wait;impulse 11\r\nwait;impulse 12\r\nwait;impulse 13\r\nwait;impulse 14\r\nwait;impulse 15\r\n"
     "wait;impulse_0\r\n"
     "wait;teampants=\r\nwait;impulse 3\r\n"
     "wait;qwskin=\r\n"
     "wait;impulse 65\r\nwait;impulse 66\r\nwait;impulse 67\r\nwait;impulse 68\r\nwait;impulse 69\r\n"
     "wait;impulse 70\r\nwait;impulse 71\r\nwait;impulse 72\r\nwait;impulse 73\r\n"
     "wait;impulse_0\r\n"
     "wait;addbot\r\n"},
    // A QW skin that is set without a character is its keyword and zero line.
    {"empty_qwskin",
     [] {
         BotRecord b;
         b.QWSkinSet = kTrue;
         return b;
     },
     "// test\r\nwait;name=\r\nwait;impulse_0\r\nwait;qwskin=\r\nwait;impulse_0\r\nwait;addbot\r\n"},
    // The ends of every range a file can give: 16-bit codes, a colour far below 0, white (0),
    // the limits of skill and skin; 14 is "wait;rand" for a colour only.
    {"range_ends",
     [] {
         BotRecord b;
         b.NameCodes = {-32768, 32767, 14, 255};
         b.Shirt = -32768;
         b.Pants = 0;
         b.TeamShirt = 13;
         b.Skill = 14;
         b.SkillSet = kTrue;
         b.Skin = 254;
         b.SkinSet = kTrue;
         return b;
     },
     "// test\r\nwait;name=\r\n"
     "wait;impulse -32768\r\nwait;impulse 32767\r\nwait;impulse 14\r\nwait;impulse 255\r\n"
     "wait;impulse_0\r\n"
     "wait;shirt=\r\nwait;impulse -32768\r\nwait;pants=\r\nwait;impulse 0\r\n"
     "wait;teamshirt=\r\nwait;impulse 13\r\n"
     "wait;skin=\r\nwait;impulse 254\r\nwait;skill=\r\nwait;impulse 14\r\nwait;addbot\r\n"},
};

class WriteCaseTest : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteCaseTest, WritesTheCanonicalTextThatReadsBack) {
    const BotRecord bot = GetParam().record();
    ASSERT_EQ(mdlBot::WhyNoFileGives(bot), std::nullopt);
    EXPECT_EQ(mdlBot::BotFileText(bot, "test"), GetParam().text);
    EXPECT_EQ(ReadBack(bot), bot);
}

INSTANTIATE_TEST_SUITE_P(Records, WriteCaseTest, testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Why a full name keeps its zero line: without it the line after the 15th code, here the
// shirt's keyword, would be consumed in its place.
TEST(BotFileText, FullNameWithoutItsZeroLineWouldSwallowTheNextKeyword) {
    BotRecord bot;
    bot.NameCodes.fill(65);
    bot.Shirt = 4;
    std::string text = mdlBot::BotFileText(bot, "test");
    const std::string zero = "wait;impulse_0\r\n";
    text.erase(text.find(zero), zero.size());
    EXPECT_EQ(ReadText(text).Shirt, mdlBot::kNoColor);
    EXPECT_EQ(ReadBack(bot), bot);
}

TEST(BotFileText, CommentStaysOneLine) {
    BotRecord bot;
    bot.Shirt = 4;
    const std::string text = mdlBot::BotFileText(bot, "a\r\nwait;shirt=\rb");
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "// a  wait;shirt= b\r\n");
    EXPECT_EQ(ReadText(text), bot);
}

struct RefusedCase {
    const char* name;
    void (*change)(BotRecord&);
    std::string reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefused[] = {
    {"colour_above_random", [](BotRecord& b) { b.Pants = 16; },
     "Pants is 16, but \"wait;pants=\" stores at most 14 (a value beyond becomes 14), and 15 "
     "stands only where the file gives none"},
    {"colour_at_the_top", [](BotRecord& b) { b.TeamPants = 32767; },
     "TeamPants is 32767, but \"wait;teampants=\" stores at most 14"},
    {"skill_above_its_limit", [](BotRecord& b) { b.Skill = 201, b.SkillSet = kTrue; },
     "Skill is 201, but \"wait;skill=\" stores 0..200 (a value beyond becomes 200)"},
    {"skin_below_its_limit", [](BotRecord& b) { b.Skin = -1, b.SkinSet = kTrue; },
     "Skin is -1, but \"wait;skin=\" stores 0..254 (a value beyond becomes 0)"},
    {"skill_without_its_flag", [](BotRecord& b) { b.Skill = 150; },
     "Skill is 150 while SkillSet is 0: the field changes only with SkillSet"},
    {"skin_without_its_flag", [](BotRecord& b) { b.Skin = 3; },
     "Skin is 3 while SkinSet is 0"},
    {"flag_neither_true_nor_false", [](BotRecord& b) { b.SkinSet = 1; },
     "SkinSet is 1, but a flag is 0 (not set) or -1 (set)"},
    {"name_code_after_a_zero", [](BotRecord& b) { b.NameCodes = {65, 0, 66}; },
     "NameCodes holds 66 at code 3 after a 0 at code 2, but \"wait;name=\" stores codes from "
     "code 1 on and stops at the first 0"},
    {"name_code_only_at_the_end", [](BotRecord& b) { b.NameCodes[14] = 7; },
     "NameCodes holds 7 at code 15 after a 0 at code 14"},
    {"qwskin_codes_without_their_flag", [](BotRecord& b) { b.QWSkinCodes = {98}; },
     "QWSkinCodes holds codes while QWSkinSet is 0, but \"wait;qwskin=\" sets QWSkinSet before "
     "it stores a code"},
};

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, SaysWhyNoFileGivesIt) {
    BotRecord bot;
    GetParam().change(bot);
    std::optional<std::string> why = mdlBot::WhyNoFileGives(bot);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->substr(0, GetParam().reason.size()), GetParam().reason) << *why;
    EXPECT_NE(ReadBack(bot), bot);
}

INSTANTIATE_TEST_SUITE_P(Records, RefusedTest, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Properties over many records -----------------------------------------------------

// Values near every edge the reader knows, and now and then any 16-bit value.
std::int16_t Value(std::mt19937& rng) {
    static const std::int16_t kEdges[] = {-32768, -255, -1, 0, 1, 13, 14, 15, 16, 99, 100,
                                          101, 199, 200, 201, 253, 254, 255, 256, 32767};
    if (rng() % 4 == 0) return static_cast<std::int16_t>(rng());
    return kEdges[rng() % std::size(kEdges)];
}

// Bot files from lines a bot author might write, right or wrong.
std::string RandomLine(std::mt19937& rng) {
    static const char* const kLines[] = {
        "wait;name=", "wait;shirt=", "wait;pants=", "wait;teamshirt=", "wait;teampants=",
        "wait;skin=", "wait;qwskin=", "wait;skill=", "wait;addbot", "wait;impulse_0",
        "wait;rand", "wait;impulse abc", "wait;impulse 40000", "wait;impulse 2.5", "// note",
        "", "wait;say hi", "WAIT;shirt=",
    };
    if (rng() % 2) return "wait;impulse " + std::to_string(Value(rng));
    return kLines[rng() % std::size(kLines)];
}

// Now and then a run of value lines, so that names and QW skins fill up.
std::string RandomFile(std::mt19937& rng) {
    std::string text;
    const int lines = int(rng() % 40);
    for (int n = 0; n < lines; ++n) {
        const int run = rng() % 8 ? 1 : int(rng() % 20);
        for (int r = 0; r < run; ++r)
            text += (run > 1 ? "wait;impulse " + std::to_string(Value(rng)) : RandomLine(rng)) +
                    (rng() % 16 ? "\r\n" : "\r");
    }
    return text;
}

// What some file gives, and half of the time one field changed to a value near an edge,
// which may or may not be one a file can give.
BotRecord RandomRecord(std::mt19937& rng) {
    BotRecord b = ReadText(RandomFile(rng));
    if (rng() % 2) return b;
    std::int16_t* fields[] = {&b.Shirt, &b.Pants, &b.TeamShirt, &b.TeamPants, &b.Skill,
                              &b.SkillSet, &b.Skin, &b.SkinSet, &b.QWSkinSet,
                              &b.NameCodes[rng() % b.NameCodes.size()],
                              &b.QWSkinCodes[rng() % b.QWSkinCodes.size()]};
    std::int16_t* field = fields[rng() % std::size(fields)];
    *field = rng() % 3 ? Value(rng) : rng() % 2 ? mdlBot::kTrue : mdlBot::kFalse;
    return b;
}

// A record is refused exactly when its text does not read back to it: nothing refused
// could have been written, and nothing let through is written wrong.
TEST(WriterProperty, RefusedExactlyWhenItDoesNotReadBack) {
    std::mt19937 rng(20240611);
    int reachable = 0, refused = 0;
    for (int i = 0; i < 50000; ++i) {
        const BotRecord bot = RandomRecord(rng);
        const bool written = !mdlBot::WhyNoFileGives(bot);
        ASSERT_EQ(written, ReadBack(bot) == bot)
            << mdlBot::BotFileText(bot, "test") << mdlBot::WhyNoFileGives(bot).value_or("");
        ++(written ? reachable : refused);
    }
    // The generator must reach both sides for the property to say anything.
    EXPECT_GT(reachable, 5000);
    EXPECT_GT(refused, 5000);
}

// Every record a file gives is one the writer takes, and its text gives that record again.
TEST(WriterProperty, EveryRecordAFileGivesIsWrittenAndReadBack) {
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const std::string text = RandomFile(rng);
        const BotRecord bot = ReadText(text);
        ASSERT_EQ(mdlBot::WhyNoFileGives(bot), std::nullopt) << text;
        ASSERT_EQ(ReadBack(bot), bot) << text;
    }
}

// The reader's own cases, each from a cleared record.
TEST(WriterProperty, EveryReaderCaseIsWrittenAndReadBack) {
    for (const reader_cases::ReaderCase& c : reader_cases::kCases) {
        const BotRecord bot = ReadText(c.text);
        EXPECT_EQ(mdlBot::WhyNoFileGives(bot), std::nullopt) << c.name;
        EXPECT_EQ(ReadBack(bot), bot) << c.name;
    }
}

}  // namespace
