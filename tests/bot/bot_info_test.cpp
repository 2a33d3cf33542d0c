#include <gtest/gtest.h>

#include "bot/bot_info.h"

using mdlBot::BotRecord;

namespace {

// The defaults, field by field in the record's order: no name, no colour (15), skill 100 and
// skin 0 that the file did not set, no QW skin, no file.
const BotRecord kCleared{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 15, 15, 15, 15, 100, 0, 0, 0,
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, ""};

TEST(ClearBot, SetsTheDefaults) {
    BotRecord bot;
    bot.NameCodes.fill(7);
    bot.QWSkinCodes.fill(7);
    bot.Shirt = bot.Pants = bot.TeamShirt = bot.TeamPants = 3;
    bot.Skill = bot.Skin = 9;
    bot.SkillSet = bot.SkinSet = bot.QWSkinSet = mdlBot::kTrue;
    bot.FileName = "x.bot";
    mdlBot::ClearBot(bot);
    EXPECT_EQ(bot, kCleared);
    EXPECT_EQ(mdlBot::QWSkinText(bot), "");
}

TEST(ClearBot, ANewRecordIsAClearedOne) {
    EXPECT_EQ(BotRecord{}, kCleared);
}

struct SkinTextCase {
    mdlBot::QWSkinCodeArray codes;
    std::string text;
};

TEST(QWSkinText, SkipsZerosAndKeepsBytes) {
    const SkinTextCase cases[] = {
        {{65, 0, 66}, "AB"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 67}, "C"},
        {{98, 97, 115, 101, 49, 50, 51, 52, 53}, "base12345"},
        {{233, 1, 255}, "\xE9\x01\xFF"},
        {{-1, 256, 65}, "??A"},  // outside the character set: a question mark each
        {{}, ""},
    };
    for (const auto& c : cases) {
        BotRecord bot;
        bot.QWSkinCodes = c.codes;
        bot.QWSkinSet = mdlBot::kTrue;
        EXPECT_EQ(mdlBot::QWSkinText(bot), c.text);
    }
}

}  // namespace
