#include <gtest/gtest.h>

#include "preview/preview_text.h"

namespace {

using mdlBot::BotRecord;

struct TextCase {
    const char* what;
    void (*set)(BotRecord&);
    std::string skill, skin, qwskin;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class PreviewTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(PreviewTextTest, FromTheRecord) {
    BotRecord bot;
    GetParam().set(bot);
    EXPECT_EQ(frmMain::SkillText(bot), GetParam().skill);
    EXPECT_EQ(frmMain::SkinText(bot), GetParam().skin);
    EXPECT_EQ(frmMain::QWSkinBoxText(bot), GetParam().qwskin);
}

INSTANTIATE_TEST_SUITE_P(Records, PreviewTextTest, testing::ValuesIn(std::vector<TextCase>{
    // The default skill 100 is not shown: only a value the file gave is.
    {"cleared record", [](BotRecord&) {}, "n/a", "n/a", "n/a"},
    {"zeros that were set",
     [](BotRecord& b) { b.Skill = 0; b.SkillSet = -1; b.Skin = 0; b.SkinSet = -1; },
     "0", "0", "n/a"},
    {"plain numbers",
     [](BotRecord& b) { b.Skill = 150; b.SkillSet = -1; b.Skin = 254; b.SkinSet = -1; },
     "150", "254", "n/a"},
    {"the ends of 16 bits",
     [](BotRecord& b) { b.Skill = -32768; b.SkillSet = -1; b.Skin = 32767; b.SkinSet = -1; },
     "-32768", "32767", "n/a"},
    // Skill and skin test their flags for -1, the QW skin for non-zero.
    {"flags that are neither 0 nor -1",
     [](BotRecord& b) { b.SkillSet = 1; b.SkinSet = 1; b.QWSkinSet = 1; b.QWSkinCodes[0] = 65; },
     "n/a", "n/a", "A"},
    {"a QW skin named without codes is empty, not n/a",
     [](BotRecord& b) { b.QWSkinSet = -1; }, "n/a", "n/a", ""},
    {"a QW skin with a gap",
     [](BotRecord& b) {
         b.QWSkinSet = -1;
         b.QWSkinCodes = {98, 97, 0, 115, 101, 0, 0, 0, 0};
     },
     "n/a", "n/a", "base"},
    {"QW skin codes without the flag", [](BotRecord& b) { b.QWSkinCodes[0] = 65; },
     "n/a", "n/a", "n/a"},
}));

}  // namespace
