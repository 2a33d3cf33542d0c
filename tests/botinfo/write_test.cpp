// botinfo --write's parts: the settings, the JSON input, and what --check says of the files.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bot/bot_reader.h"
#include "bot/bot_writer.h"
#include "check/check.h"
#include "format.h"
#include "json_record.h"
#include "settings.h"
#include "support/bolt_record.h"

using mdlBot::BotRecord;
using mdlBot::kFalse;
using mdlBot::kTrue;

namespace {

BotRecord Bolt() { return test_support::BoltRecord(); }

// What applying settings or JSON to Bolt gave, bot and why: for a refused case a reason that
// begins with `refused` and Bolt as it was (`unchanged` is the failure's message otherwise);
// for any other case Bolt as `expect` changes it.
void ExpectChangedOrRefused(const BotRecord& bot, const std::optional<std::string>& why,
                            void (*expect)(BotRecord&), const std::string& refused,
                            const char* unchanged) {
    if (!refused.empty()) {
        ASSERT_TRUE(why);
        EXPECT_EQ(why->substr(0, refused.size()), refused) << *why;
        EXPECT_EQ(bot, Bolt()) << unchanged;
        return;
    }
    ASSERT_EQ(why, std::nullopt);
    BotRecord expected = Bolt();
    expect(expected);
    EXPECT_EQ(bot, expected);
}

// ---- Settings -------------------------------------------------------------------------

struct SettingCase {
    const char* name;
    std::vector<std::string> settings;  // applied in order to Bolt
    void (*expect)(BotRecord&);         // Bolt as it should become; unused when refused
    std::string refused = {};           // what the reason begins with
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

const std::string kNameTakes = "name= takes at most 15 characters: 32..126 as themselves";

const SettingCase kSettingCases[] = {
    {"name", {"name=Ab c~"}, [](BotRecord& b) { b.NameCodes = {65, 98, 32, 99, 126}; }},
    {"name_empty", {"name="}, [](BotRecord& b) { b.NameCodes = {}; }},
    {"name_full", {"name=ABCDEFGHIJKLMNO"},
     [](BotRecord& b) { b.NameCodes = {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79}; }},
    {"name_escapes", {"name=\\\\\\x01\\xfF\\x7f"}, [](BotRecord& b) { b.NameCodes = {92, 1, 255, 127}; }},
    // The red-brown set: 128 higher, a backslash too; \xNN stays as written.
    {"name_second_set", {"name=A\\{Bc\\\\\\x41\\}d"},
     [](BotRecord& b) { b.NameCodes = {65, 194, 227, 220, 65, 100}; }},
    {"name_too_long", {"name=ABCDEFGHIJKLMNOP"}, nullptr,
     "name=ABCDEFGHIJKLMNOP: 16 characters are too many; " + kNameTakes},
    {"name_code_zero", {"name=a\\x00"}, nullptr, "name=a\\x00: \\x00 at character 2 is no character; " + kNameTakes},
    {"name_short_hex", {"name=\\x4"}, nullptr, "name=\\x4: \\x without two hexadecimal digits at character 1"},
    {"name_unknown_escape", {"name=a\\n"}, nullptr, "name=a\\n: \\n at character 2 is no escape"},
    {"name_lone_backslash", {"name=a\\"}, nullptr, "name=a\\: \\ at character 2 is no escape"},
    {"name_second_set_unclosed", {"name=\\{ab"}, nullptr, "name=\\{ab: \\{ at character 1 without its \\}"},
    {"name_second_set_twice", {"name=\\{a\\{b\\}"}, nullptr, "name=\\{a\\{b\\}: a second \\{ at character 4"},
    {"name_close_alone", {"name=a\\}"}, nullptr, "name=a\\}: \\} without \\{ before it at character 2"},
    {"name_not_ascii", {"name=B\xC3\xB6"}, nullptr,
     "name=B\xC3\xB6: the byte 195 at character 2 is none of the characters 32..126 (write other codes as \\xNN)"},
    {"name_control_character", {"name=a\tb"}, nullptr, "name=a\tb: the byte 9 at character 2 is none"},
    {"namecodes", {"namecodes=-32768,32767,0,005"}, [](BotRecord& b) { b.NameCodes = {-32768, 32767, 0, 5}; }},
    // Every number is read by one rule: digits, a minus sign before them, nothing else.
    {"namecodes_blank", {"namecodes=65, 66"}, nullptr, "namecodes=65, 66: ' 66' is no code -32768..32767"},
    {"namecodes_plus", {"namecodes=+5"}, nullptr, "namecodes=+5: '+5' is no code"},
    {"namecodes_empty", {"namecodes="}, [](BotRecord& b) { b.NameCodes = {}; }},
    {"namecodes_out_of_range", {"namecodes=1,32768"}, nullptr,
     "namecodes=1,32768: '32768' is no code -32768..32767; namecodes= takes at most 15 codes separated by "
     "commas, each -32768..32767"},
    {"namecodes_empty_item", {"namecodes=1,,2"}, nullptr, "namecodes=1,,2: '' is no code"},
    {"namecodes_too_many", {"namecodes=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"}, nullptr,
     "namecodes=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16: 16 codes are too many"},
    {"colour_caption_any_case", {"shirt=red", "pants=Light Blue", "teamshirt=BRIGHT YELLOW", "teampants=white"},
     [](BotRecord& b) { b.Shirt = 4, b.Pants = 2, b.TeamShirt = 12, b.TeamPants = 0; }},
    {"colour_numbers", {"shirt=0", "pants=13", "teamshirt=14", "teampants=15"},
     [](BotRecord& b) { b.Shirt = 0, b.Pants = 13, b.TeamShirt = 14, b.TeamPants = 15; }},
    {"colour_random_and_none", {"shirt=random", "pants=RAND", "teamshirt=? Random ?", "teampants=4",
                                "teampants=none", "shirt=Not Used"},
     [](BotRecord& b) { b.Shirt = 15, b.Pants = 14, b.TeamShirt = 14, b.TeamPants = 15; }},
    {"colour_above_none", {"shirt=16"}, nullptr,
     "shirt=16: shirt= takes 0..13 or the colour's caption in any case (WHITE, BROWN, LIGHT BLUE, GREEN, "
     "RED, GOLD, ORANGE, LIGHT BROWN, PURPLE, LIGHT PURPLE, LIGHT GREY, AQUA, BRIGHT YELLOW, BRIGHT BLUE); "
     "14, random or rand for a random colour; 15 or none for no colour"},
    {"colour_negative", {"pants=-1"}, nullptr, "pants=-1: pants= takes 0..13"},
    {"colour_unknown_caption", {"teampants=reds"}, nullptr, "teampants=reds: teampants= takes 0..13"},
    {"skill_and_skin_limits", {"skill=0", "skin=254"},
     [](BotRecord& b) { b.Skill = 0, b.Skin = 254, b.SkinSet = kTrue; }},
    {"skill_sets_its_flag", {"skill=none", "skill=200"}, [](BotRecord& b) { b.Skill = 200; }},
    {"skill_plus", {"skill=+200"}, nullptr, "skill=+200: skill= takes 0..200"},
    {"skill_blank", {"skill= 20"}, nullptr, "skill= 20: skill= takes 0..200"},
    {"colour_blank", {"shirt=4 "}, nullptr, "shirt=4 : shirt= takes 0..13"},
    {"skill_and_skin_none", {"skill=none", "skin=None"},
     [](BotRecord& b) { b.Skill = 100, b.SkillSet = kFalse, b.Skin = 0, b.SkinSet = kFalse; }},
    {"skill_above", {"skill=201"}, nullptr, "skill=201: skill= takes 0..200, or none to leave it unset"},
    {"skill_below", {"skill=-1"}, nullptr, "skill=-1: skill= takes 0..200"},
    {"skill_fraction", {"skill=1.5"}, nullptr, "skill=1.5: skill= takes 0..200"},
    {"skill_empty", {"skill="}, nullptr, "skill=: skill= takes 0..200"},
    {"skin_above", {"skin=255"}, nullptr, "skin=255: skin= takes 0..254, or none to leave it unset"},
    {"qwskin", {"qwskin=none"}, [](BotRecord& b) { b.QWSkinCodes = {110, 111, 110, 101}; }},
    {"qwskin_empty_is_set", {"qwskin="}, [](BotRecord& b) { b.QWSkinCodes = {}; }},
    {"qwskin_too_long", {"qwskin=abcdefghij"}, nullptr,
     "qwskin=abcdefghij: 10 characters are too many; qwskin= takes at most 9 characters"},
    {"qwskincodes", {"qwskincodes=300,-2"}, [](BotRecord& b) { b.QWSkinCodes = {300, -2}; }},
    {"unknown_setting", {"colour=4"}, nullptr,
     "unknown setting 'colour='; the settings are name=, namecodes=, shirt=, pants=, teamshirt=, "
     "teampants=, skin=, qwskin=, qwskincodes=, skill="},
    {"setting_names_are_small_letters", {"Shirt=4"}, nullptr, "unknown setting 'Shirt='"},
    {"no_equals_sign", {"Bolt.bot"}, nullptr, "'Bolt.bot' is no SETTING=VALUE; the settings are name="},
};

class SettingTest : public testing::TestWithParam<SettingCase> {};

TEST_P(SettingTest, ChangesTheRecordOrSaysWhatItTakes) {
    const SettingCase& c = GetParam();
    BotRecord bot = Bolt();
    std::optional<std::string> why;
    for (const std::string& s : c.settings)
        if ((why = botinfo::ApplySetting(bot, s))) break;
    ExpectChangedOrRefused(bot, why, c.expect, c.refused, "a refused setting changes nothing");
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingTest, testing::ValuesIn(kSettingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- JSON -----------------------------------------------------------------------------

struct JsonCase {
    const char* name;
    std::string json;
    void (*expect)(BotRecord&);  // Bolt as it should become; unused when refused
    std::string refused = {};
};

void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

const JsonCase kJsonCases[] = {
    {"missing_keys_keep_their_values", R"({"Shirt": 3, "NameCodes": [65]})",
     [](BotRecord& b) { b.Shirt = 3, b.NameCodes = {65}; }},
    {"empty_object", "{}", [](BotRecord&) {}},
    {"white_space_and_bom", "\xEF\xBB\xBF \r\n{\"Skin\"\t: 9 }\r\n", [](BotRecord& b) { b.Skin = 9; }},
    {"values_as_stored", R"({"QWSkinCodes":[-32768,32767],"SkinSet":0,"TeamPants":-7,"FileName":"x"})",
     [](BotRecord& b) { b.QWSkinCodes = {-32768, 32767}, b.SkinSet = 0, b.TeamPants = -7, b.FileName = "x"; }},
    {"malformed", R"({"Shirt": })", nullptr,
     "not JSON: parse error at line 1, column 11: syntax error while parsing value"},
    {"cut_short", R"({"Shirt": 3,)", nullptr, "not JSON: parse error at line 1, column 13"},
    {"text_after_the_object", R"({"Shirt": 3} x)", nullptr, "not JSON: parse error at line 1, column 14"},
    {"number_beyond_any_type", R"({"Shirt": 1e999})", nullptr, "not JSON: number overflow parsing '1e999'"},
    {"not_an_object", "[4]", nullptr, "not a JSON object as botinfo --json prints it, but [4]"},
    {"text_for_a_number", R"({"Skin": 1, "Shirt": "red"})", nullptr,
     "Shirt takes a whole number -32768..32767, not \"red\""},
    {"fraction", R"({"Skill": 3.5})", nullptr, "Skill takes a whole number -32768..32767, not 3.5"},
    {"boolean_flag", R"({"SkillSet": true})", nullptr, "SkillSet takes a whole number -32768..32767, not true"},
    {"out_of_range", R"({"Pants": 32768})", nullptr, "Pants takes a whole number -32768..32767, not 32768"},
    {"far_out_of_range", R"({"Pants": -18446744073709551616})", nullptr, "Pants takes a whole number"},
    {"codes_too_many", R"({"QWSkinCodes": [1,2,3,4,5,6,7,8,9,10]})", nullptr,
     "QWSkinCodes takes an array of at most 9 whole numbers -32768..32767, not [1,2,3,4,5,6,7,8,9,10]"},
    {"code_not_a_number", R"({"NameCodes": [65, null]})", nullptr,
     "NameCodes takes an array of at most 15 whole numbers -32768..32767, not null as code 2"},
    {"codes_not_an_array", R"({"NameCodes": "Bolt"})", nullptr, "NameCodes takes an array"},
    {"file_name_not_text", R"({"FileName": 1})", nullptr, "FileName takes a text, not 1"},
    {"unknown_key", R"({"Skil": 1})", nullptr,
     "unknown key \"Skil\" (the keys are FileName, NameCodes, Shirt, Pants, TeamShirt, TeamPants, Skill, "
     "SkillSet, Skin, SkinSet, QWSkinCodes, QWSkinSet)"},
    // Nesting is refused before the parser or its messages go as deep as it goes.
    {"nested_arrays", std::string(70000, '['), nullptr, "JSON nested deeper than 32 levels"},
    {"nested_objects", [] {
         std::string t;
         for (int i = 0; i < 15000; ++i) t += "{\"Shirt\":";
         return t;
     }(), nullptr, "JSON nested deeper than 32 levels"},
    {"nested_at_the_limit", std::string(32, '[') + std::string(32, ']'), nullptr, "not a JSON object"},
    {"brackets_in_a_text_do_not_nest", "{\"FileName\":\"" + std::string(100, '[') + "\"}",
     [](BotRecord& b) { b.FileName = std::string(100, '['); }},
    {"long_value_shown_short", R"({"Skin": "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"})", nullptr,
     "Skin takes a whole number -32768..32767, not \"abcdefghijklmnopqrstuvwxyzabcdefghijklm..."},
};

class JsonTest : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonTest, ChangesTheRecordOrSaysWhy) {
    const JsonCase& c = GetParam();
    BotRecord bot = Bolt();
    std::optional<std::string> why = botinfo::ApplyJson(bot, c.json);
    ExpectChangedOrRefused(bot, why, c.expect, c.refused, "refused JSON changes nothing");
}

INSTANTIATE_TEST_SUITE_P(Json, JsonTest, testing::ValuesIn(kJsonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Records over their whole range ---------------------------------------------------

template <typename T, std::size_t N>
const T& Pick(std::mt19937& rng, const T (&choices)[N]) {
    return choices[rng() % N];
}

// Records that bot files give, from values at the edges of what a file can give.
BotRecord RandomRecord(std::mt19937& rng) {
    static const std::int16_t kColours[] = {-32768, -5, 0, 13, 14, 15};
    static const std::vector<std::int16_t> kCodes[] = {
        {}, {65}, {1, 31, 32, 126, 127, 128, 160, 254, 255, 14, 2, 3, 4, 5, 6}, {300}, {65, -1}, {-32768, 32767}};
    static const int kSkills[] = {-1, 0, 200};   // -1: not set
    static const int kSkins[] = {-1, 0, 254};
    BotRecord b;
    for (std::int16_t* c : {&b.Shirt, &b.Pants, &b.TeamShirt, &b.TeamPants}) *c = Pick(rng, kColours);
    const std::vector<std::int16_t>& name = Pick(rng, kCodes);
    std::copy(name.begin(), name.end(), b.NameCodes.begin());
    if (int skill = Pick(rng, kSkills); skill >= 0) b.Skill = std::int16_t(skill), b.SkillSet = kTrue;
    if (int skin = Pick(rng, kSkins); skin >= 0) b.Skin = std::int16_t(skin), b.SkinSet = kTrue;
    if (rng() % 3) {
        b.QWSkinSet = kTrue;
        const std::vector<std::int16_t>& qw = Pick(rng, kCodes);
        std::copy(qw.begin(), qw.begin() + std::min<std::size_t>(qw.size(), 9), b.QWSkinCodes.begin());
    }
    return b;
}

// The values --check warns about because the game has no such colour or character.
int OddValues(const BotRecord& b) {
    int odd = 0;
    for (std::int16_t c : {b.Shirt, b.Pants, b.TeamShirt, b.TeamPants}) odd += c < 0;
    for (std::int16_t c : b.NameCodes) odd += c < 0 || c > 255;
    return odd;
}

// --check has nothing to say of how a written file is made: its only warnings are for the
// values the record asked for that are none of the game's (a colour below 0, a name code
// outside 0..255), one for each.
TEST(WrittenFiles, CheckWarnsOnlyOfValuesThatAreNoneOfTheGames) {
    std::mt19937 rng(42);
    for (int i = 0; i < 3000; ++i) {
        const BotRecord bot = RandomRecord(rng);
        ASSERT_EQ(mdlBot::WhyNoFileGives(bot), std::nullopt);
        const std::string text = mdlBot::BotFileText(bot, "made by a test");
        int warnings = 0;
        for (const check::Finding& f : check::CheckBotText(text))
            warnings += f.severity != check::Severity::Note;
        ASSERT_EQ(warnings, OddValues(bot)) << text << check::Report("written.bot", check::CheckBotText(text));
    }
}

// What --json prints, --write --from takes back, FileName included.
TEST(WrittenFiles, JsonOfARecordGivesTheRecord) {
    std::mt19937 rng(3);
    for (int i = 0; i < 3000; ++i) {
        BotRecord bot = RandomRecord(rng);
        bot.FileName = "a \"b\"\\c.bot";
        BotRecord read;
        ASSERT_EQ(botinfo::ApplyJson(read, botinfo::Json(bot)), std::nullopt);
        ASSERT_EQ(read, bot) << botinfo::Json(bot);
    }
}

}  // namespace
