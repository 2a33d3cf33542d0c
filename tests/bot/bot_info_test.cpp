#include <gtest/gtest.h>

#include "bot/bot_info.h"

using mdlBot::BotRecord;

namespace {

TEST(ClearBot, SetsTheDefaults) {
    BotRecord bot;
    bot.NameCodes.fill(7);
    bot.QWSkinCodes.fill(7);
    bot.Shirt = bot.Pants = bot.TeamShirt = bot.TeamPants = 3;
    bot.Skill = bot.Skin = 9;
    bot.SkillSet = bot.SkinSet = bot.QWSkinSet = mdlBot::kTrue;
    bot.FileName = "x.bot";
    mdlBot::ClearBot(bot);

    for (std::int16_t c : bot.NameCodes) EXPECT_EQ(c, 0);
    for (std::int16_t c : bot.QWSkinCodes) EXPECT_EQ(c, 0);
    for (std::int16_t c : {bot.Shirt, bot.Pants, bot.TeamShirt, bot.TeamPants}) EXPECT_EQ(c, 15);
    EXPECT_EQ(bot.Skill, 100);
    EXPECT_EQ(bot.Skin, 0);
    for (mdlBot::Flag f : {bot.SkillSet, bot.SkinSet, bot.QWSkinSet}) EXPECT_EQ(f, 0);
    EXPECT_EQ(bot.FileName, "");
    EXPECT_EQ(mdlBot::QWSkinText(bot), "");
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
