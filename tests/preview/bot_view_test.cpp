#include "preview/bot_view.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "glyphs/glyph_table.h"
#include "preview/color_table.h"

namespace {

using frmMain::ControlKind;
using mdlBot::BotRecord;
using preview::BotView;
using preview::ControlView;

const int kSkill = frmMain::kLblBotPreview + frmMain::kSkillLabel;
const int kSkin = frmMain::kLblBotPreview + frmMain::kSkinLabel;

std::string TextOf(const BotView& view, int id) { return std::string(view.Find(id)->text.view()); }

struct TextCase {
    const char* what;
    void (*set)(BotRecord&);
    std::string skill, skin, qwskin;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class ValueTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ValueTextTest, FromTheRecord) {
    BotRecord bot;
    GetParam().set(bot);
    const BotView view = preview::ViewOf(bot);
    EXPECT_EQ(TextOf(view, kSkill), GetParam().skill);
    EXPECT_EQ(TextOf(view, kSkin), GetParam().skin);
    EXPECT_EQ(TextOf(view, frmMain::kTxtQWSkin), GetParam().qwskin);
}

INSTANTIATE_TEST_SUITE_P(Records, ValueTextTest, testing::ValuesIn(std::vector<TextCase>{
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
    {"nine codes, the longest QW skin",
     [](BotRecord& b) {
         b.QWSkinSet = -1;
         b.QWSkinCodes = {49, 50, 51, 52, 53, 54, 55, 56, 57};
     },
     "n/a", "n/a", "123456789"},
    {"QW skin codes without the flag", [](BotRecord& b) { b.QWSkinCodes[0] = 65; },
     "n/a", "n/a", "n/a"},
}));

// Each setting under its caption, in the captions' order, shows its own field of the record:
// a record whose every field differs tells a label that reads another's.
TEST(BotView, EachSettingShowsItsOwnField) {
    mdlSwitches::BuildGlyphTable();
    BotRecord bot;
    bot.NameCodes = {66, 111, 108, 116};
    bot.Shirt = 4;
    bot.Pants = 3;
    bot.TeamShirt = 0;
    bot.TeamPants = 11;
    bot.Skill = 150;
    bot.SkillSet = -1;
    bot.Skin = 3;
    bot.SkinSet = -1;
    bot.QWSkinCodes = {98, 97, 115, 101};
    bot.QWSkinSet = -1;
    const BotView view = preview::ViewOf(bot);
    const std::pair<std::string, std::string> expected[] = {
        {"Name", "Bolt"},       {"Shirt", "RED"},  {"Pants", "GREEN"}, {"TeamShirt", "WHITE"},
        {"TeamPants", "AQUA"}, {"Skill", "150"}, {"Skin", "3"},      {"QWSkin", "base"},
    };
    ASSERT_EQ(std::size(preview::kSettings), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const preview::Setting& s = preview::kSettings[i];
        EXPECT_EQ(TextOf(view, s.caption), expected[i].first) << i;
        EXPECT_EQ(preview::ReadableText(*view.Find(s.shownBy), bot), expected[i].second)
            << expected[i].first;
    }
}

TEST(BotView, ColourLabelsShowTheTableAndLeaveOtherValuesAsLoaded) {
    struct Case {
        mdlBot::ColorIndex c;
        std::string text;
        preview::Color back;
        bool fromRecord;
    };
    const preview::Color inactiveBorder = preview::SystemColor(preview::kSystemInactiveBorder);
    const Case cases[] = {
        {0, "WHITE", preview::RgbColor(255, 255, 255), true},
        {2, "LIGHT BLUE", preview::RgbColor(128, 255, 255), true},
        {11, "AQUA", preview::RgbColor(0, 192, 192), true},
        {13, "BRIGHT BLUE", preview::RgbColor(0, 0, 255), true},
        {14, "? RANDOM ?", preview::RgbColor(64, 64, 64), true},
        {15, "Not Used", inactiveBorder, true},
        {16, "Not Used", inactiveBorder, false},
        {-1, "Not Used", inactiveBorder, false},
        {-32768, "Not Used", inactiveBorder, false},
        {32767, "Not Used", inactiveBorder, false},
    };
    for (const Case& c : cases) {
        BotRecord bot;
        bot.TeamPants = c.c;
        const ControlView& label = *preview::ViewOf(bot).Find(frmMain::kLblTeamPantsColor);
        EXPECT_EQ(std::string(label.text.view()), c.text) << c.c;
        EXPECT_EQ(label.back, c.back) << c.c;
        EXPECT_EQ(label.fore, preview::kBlack) << c.c;
        EXPECT_EQ(label.weight, preview::Weight::Bold) << c.c;
        EXPECT_EQ(label.value, c.c);
        EXPECT_EQ(label.fromRecord, c.fromRecord) << c.c;
    }
}

// A colour outside the table leaves the label as it stands, also when it shows a colour.
TEST(BotView, ShowColorOnOutsideTheTableKeepsTheLook) {
    ControlView label = *preview::LoadedView().Find(frmMain::kLblShirtColor);
    EXPECT_TRUE(preview::ShowColorOn(label, 4));
    EXPECT_FALSE(preview::ShowColorOn(label, 16));
    EXPECT_EQ(std::string(label.text.view()), "RED");
    EXPECT_EQ(label.back, preview::RgbColor(255, 0, 0));
    EXPECT_EQ(label.value, 16);
}

TEST(BotView, TheMadeWindowInTheLayoutsOrder) {
    using preview::SystemColor;
    const BotView loaded = preview::LoadedView();
    ASSERT_EQ(loaded.controls.size(), std::size(frmMain::kControlLayout));
    for (std::size_t i = 0; i < loaded.controls.size(); ++i) {
        const ControlView& row = loaded.controls[i];
        const frmMain::ControlLayout& c = frmMain::kControlLayout[i];
        EXPECT_EQ(row.id, c.id);
        EXPECT_EQ(row.kind, c.kind);
        EXPECT_FALSE(row.fromRecord) << c.id;
        ControlView expected{c.id, c.kind, c.caption, {}, {}, preview::Weight::Regular, 0, false};
        switch (c.kind) {
        case ControlKind::CaptionLabel: break;
        case ControlKind::ValueLabel:
            expected.back = SystemColor(preview::kSystemMenu);
            expected.fore = SystemColor(preview::kSystemButtonText);
            break;
        case ControlKind::ColorLabel:
            expected.text = std::string_view("Not Used");
            expected.back = SystemColor(preview::kSystemInactiveBorder);
            expected.fore = preview::kBlack;
            expected.weight = preview::Weight::Bold;
            break;
        case ControlKind::TextBox:
            expected.back = SystemColor(preview::kSystemMenu);
            expected.fore = SystemColor(preview::kSystemWindowText);
            break;
        case ControlKind::Container:
        case ControlKind::Sheet: expected.back = preview::kBlack; break;
        case ControlKind::Strip: expected.back = expected.fore = preview::kBlack; break;
        }
        EXPECT_EQ(row, expected) << c.id;
    }
    EXPECT_EQ(TextOf(loaded, frmMain::kLblBotPreview + 3), "TeamShirt");
    EXPECT_EQ(TextOf(loaded, kSkill), "");
    EXPECT_EQ(loaded.Find(0), nullptr);
}

// The record fills only the colour labels, the value labels and the QW skin box.
TEST(BotView, TheRecordChangesOnlyTheControlsItFills) {
    BotRecord bot;
    bot.Shirt = bot.Pants = bot.TeamShirt = bot.TeamPants = 4;
    bot.SkillSet = bot.SkinSet = bot.QWSkinSet = -1;
    bot.NameCodes[0] = 65;
    const BotView loaded = preview::LoadedView(), shown = preview::ViewOf(bot);
    for (std::size_t i = 0; i < shown.controls.size(); ++i)
        EXPECT_EQ(shown.controls[i] != loaded.controls[i],
                  preview::FilledFromRecord(shown.controls[i].kind))
            << shown.controls[i].id;
}

TEST(BotView, ReadableTexts) {
    mdlSwitches::BuildGlyphTable();
    struct Case {
        const char* what;
        void (*set)(BotRecord&);
        std::string name, qwskin;
    };
    const Case cases[] = {
        {"nothing set", [](BotRecord&) {}, "", "n/a"},
        // Name codes 160..254 as their character minus 128, others outside 32..126 as a dot.
        {"odd name codes", [](BotRecord& b) { b.NameCodes = {65, 193, 7, 300, -5, 126}; },
         "AA\u00B7\u00B7\u00B7~", "n/a"},
        {"blank positions inside the name stay",
         [](BotRecord& b) { b.NameCodes = {65, 0, 66}; }, "A\u00B7B", "n/a"},
        // The QW skin's bytes as Windows-1252 text as the box shows them (a no-break space
        // as a blank); codes that are no byte or no character as a dot.
        {"QW skin bytes",
         [](BotRecord& b) {
             b.QWSkinSet = -1;
             b.QWSkinCodes = {233, 128, 66, 0, 300, -1, 31, 127, 160};
         },
         "", "\u00E9\u20ACB\u00B7\u00B7\u00B7\u00B7 "},
    };
    for (const Case& c : cases) {
        BotRecord bot;
        c.set(bot);
        const BotView view = preview::ViewOf(bot);
        EXPECT_EQ(preview::NameText(bot), c.name) << c.what;
        EXPECT_EQ(preview::ReadableText(*view.Find(frmMain::kPicName), bot), c.name) << c.what;
        EXPECT_EQ(preview::ReadableText(*view.Find(frmMain::kTxtQWSkin), bot), c.qwskin)
            << c.what;
        EXPECT_EQ(preview::ReadableText(*view.Find(frmMain::kLblBotPreview + 1), bot), "Shirt");
    }
}

}  // namespace
