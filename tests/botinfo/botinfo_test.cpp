// botinfo as a script sees it: its arguments in, its standard output, standard error and
// exit status out. The same table runs against botinfo.exe under Wine.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "botinfo/botinfo_folder_test.h"
#include "botinfo/run_botinfo.h"
#include "kolvane_version.h"
#include "text/utf.h"

namespace {

using botinfo_test::RunBotinfo;

const std::string kExamples = KOLVANE_SOURCE_DIR "/examples";
const std::string kBolt = kExamples + "/Bolt.bot";
const std::string kOdd = KOLVANE_SOURCE_DIR "/tests/fixtures/odd_codes.bot";
const std::string kOutside = KOLVANE_SOURCE_DIR "/tests/fixtures/codes_outside_bytes.bot";
const std::string kMissing = kExamples + "/no such bot.bot";

std::string BoltJson(const std::string& fileName) {
    return "{\"FileName\":\"" + fileName +
           "\",\"NameCodes\":[66,111,108,116,0,0,0,0,0,0,0,0,0,0,0],\"Shirt\":4,\"Pants\":14,"
           "\"TeamShirt\":14,\"TeamPants\":15,\"Skill\":150,\"SkillSet\":-1,\"Skin\":0,"
           "\"SkinSet\":-1,\"QWSkinCodes\":[98,97,115,101,0,0,0,0,0],\"QWSkinSet\":-1}\n";
}

// fileName as it stands in JSON.
std::string DefaultsJson(const std::string& fileName) {
    return "{\"FileName\":\"" + fileName +
           "\",\"NameCodes\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"Shirt\":15,\"Pants\":15,"
           "\"TeamShirt\":15,\"TeamPants\":15,\"Skill\":100,\"SkillSet\":0,\"Skin\":0,"
           "\"SkinSet\":0,\"QWSkinCodes\":[0,0,0,0,0,0,0,0,0],\"QWSkinSet\":0}\n";
}

std::string DefaultsSummary(const std::string& fileName) {
    return "File:      " + fileName + "\n"
           "Name:      \n"
           "Shirt:     15 Not Used\n"
           "Pants:     15 Not Used\n"
           "TeamShirt: 15 Not Used\n"
           "TeamPants: 15 Not Used\n"
           "Skill:     n/a\n"
           "Skin:      n/a\n"
           "QWSkin:    n/a\n";
}

// The message names the file in valid UTF-8, whatever bytes its name holds.
std::string CannotOpen(const std::string& path, const std::string& why = "there is no such file") {
    return "botinfo: cannot open '" + mdlCommon::ValidUtf8(path) + "': " + why + "\n";
}

const std::string kUsageLines =
    "usage: botinfo [--json | --check] FILE...\n"
    "       botinfo [--json | --check] --files-from LIST [-0] [FILE...]\n"
    "       botinfo --render-name OUT.png [--dpi D] [--scale N] [--force] FILE\n"
    "       botinfo --render-thumbnail OUT.png [--size N] [--force] FILE\n"
    "       botinfo --write OUT.bot [--from FILE] [--from-kind KIND] [--force] [SETTING=VALUE]...\n"
    "       botinfo --help | --version\n";
const std::string kMore = "Run 'botinfo --help' for more.\n";

const std::string kFull = "botinfo: cannot write to standard output: No space left on device\n";

// What a stream must hold: exactly this text, or text that begins with it.
struct Expect {
    Expect(std::string t, bool w = true) : text(std::move(t)), whole(w) {}
    std::string text;
    bool whole;
};
Expect BeginsWith(std::string text) { return {std::move(text), false}; }

struct BotinfoCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    Expect out;
    Expect err;
    const char* stdoutTo = nullptr;  // where standard output goes instead of a file to read back
};

void PrintTo(const BotinfoCase& c, std::ostream* os) { *os << c.name; }

const std::vector<BotinfoCase> kCases = {
    {"json_worked_example", {"--json", kBolt}, 0, {BoltJson(kBolt)}, {""}},
    {"json_option_after_the_file", {kBolt, "--json"}, 0, {BoltJson(kBolt)}, {""}},
    // FileName is stored as given; the reader trims the spaces when it opens the file.
    {"json_spaces_around_the_path", {"--json", "  " + kBolt + " "}, 0,
     {BoltJson("  " + kBolt + " ")}, {""}},
    {"json_tab_is_not_trimmed", {"--json", "\t" + kBolt}, 1, {DefaultsJson("\\u0009" + kBolt)},
     {CannotOpen("\t" + kBolt)}},
    {"json_missing_file", {"--json", kMissing}, 1, {DefaultsJson(kMissing)}, {CannotOpen(kMissing)}},
    {"json_folder", {"--json", kExamples}, 1, {DefaultsJson(kExamples)},
     {CannotOpen(kExamples, "it is a folder")}},
    {"json_escapes_the_path", {"--json", "a\"b\\c.bot"}, 1, {DefaultsJson("a\\\"b\\\\c.bot")},
     {CannotOpen("a\"b\\c.bot")}},
    {"json_escapes_del", {"--json", "a\x7F.bot"}, 1, {DefaultsJson("a\\u007f.bot")},
     {CannotOpen("a\x7F.bot")}},
    // Well-formed UTF-8 stays as it is, a character at the very end included; each maximal
    // ill-formed subpart of other bytes is one U+FFFD, so the line is UTF-8 throughout.
    {"json_keeps_utf8_to_the_end", {"--json", kExamples + "/B\xC3\xB6t \xE2\x82\xAC"}, 1,
     {DefaultsJson(kExamples + "/B\xC3\xB6t \xE2\x82\xAC")},
     {CannotOpen(kExamples + "/B\xC3\xB6t \xE2\x82\xAC")}},
#ifndef _WIN32
    // Only a Linux argument carries bytes that are not UTF-8; a Windows one is UTF-16.
    {"json_other_bytes_as_replacement_characters", {"--json", "\xE9t\xE2\x82.\xC0\xAF"}, 1,
     {DefaultsJson("\uFFFDt\uFFFD.\uFFFD\uFFFD")}, {CannotOpen("\xE9t\xE2\x82.\xC0\xAF")}},
    // The summary, --check and the messages name a file in valid UTF-8 too.
    {"summary_other_bytes_as_replacement_characters", {"bad\xFF\xC0name.bot"}, 1,
     {DefaultsSummary("bad\uFFFD\uFFFDname.bot")}, {CannotOpen("bad\xFF\xC0name.bot")}},
    {"check_other_bytes_as_replacement_characters", {"--check", "bad\xFF\xC0name.bot"}, 1,
     {"bad\uFFFD\uFFFDname.bot: error: cannot open the file: there is no such file\n"
      "bad\uFFFD\uFFFDname.bot: 1 error\n"},
     {""}},
    // Overlong forms, a surrogate and a code point above U+10FFFF: no byte of them is kept.
    {"json_overlong_surrogate_and_too_high",
     {"--json", "a\xC0\xAF" "b\xE0\x80\xAF" "c\xED\xA0\x80" "d\xF4\x90\x80\x80"}, 1,
     {DefaultsJson("a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFDd\uFFFD\uFFFD\uFFFD\uFFFD")},
     {CannotOpen("a\xC0\xAF" "b\xE0\x80\xAF" "c\xED\xA0\x80" "d\xF4\x90\x80\x80")}},
#endif
    {"json_stores_values_as_read", {"--json", kOdd}, 0,
     {"{\"FileName\":\"" + kOdd +
      "\",\"NameCodes\":[65,193,7,300,-5,126,0,0,0,0,0,0,0,0,0],\"Shirt\":-3,\"Pants\":14,"
      "\"TeamShirt\":0,\"TeamPants\":15,\"Skill\":200,\"SkillSet\":-1,\"Skin\":0,"
      "\"SkinSet\":0,\"QWSkinCodes\":[233,128,66,0,0,0,0,0,0],\"QWSkinSet\":-1}\n"},
     {""}},
    {"double_dash_ends_the_options", {"--json", "--", "--x.bot"}, 1, {DefaultsJson("--x.bot")},
     {CannotOpen("--x.bot")}},
    {"summary_worked_example", {kBolt}, 0,
     {"File:      " + kBolt + "\n"
      "Name:      Bolt\n"
      "Shirt:     4 RED\n"
      "Pants:     14 ? RANDOM ?\n"
      "TeamShirt: 14 ? RANDOM ?\n"
      "TeamPants: 15 Not Used\n"
      "Skill:     150\n"
      "Skin:      0\n"
      "QWSkin:    base\n"},
     {""}},
    // Name codes 160..254 show as their character minus 128, other codes outside 32..126 as
    // a middle dot; the QW skin's bytes as Windows-1252 text, as the viewer shows them.
    {"summary_odd_codes", {kOdd}, 0,
     {"File:      " + kOdd + "\n"
      "Name:      AA\u00B7\u00B7\u00B7~\n"
      "Shirt:     -3 (not a colour: the label stays \"Not Used\")\n"
      "Pants:     14 ? RANDOM ?\n"
      "TeamShirt: 0 WHITE\n"
      "TeamPants: 15 Not Used\n"
      "Skill:     200\n"
      "Skin:      n/a\n"
      "QWSkin:    \u00E9\u20ACB\n"},
     {""}},
    {"summary_missing_file", {kMissing}, 1, {DefaultsSummary(kMissing)}, {CannotOpen(kMissing)}},
    // Why a file cannot be opened, as --check says it.
    {"summary_folder", {kExamples}, 1, {DefaultsSummary(kExamples)},
     {CannotOpen(kExamples, "it is a folder")}},
#ifndef _WIN32
    // Linux's devices and its limit of 255 bytes a name; Windows names neither so.
    {"summary_device", {"/dev/null"}, 1, {DefaultsSummary("/dev/null")},
     {CannotOpen("/dev/null", "it is a device or a pipe, not a file")}},
    {"summary_name_too_long", {kExamples + "/" + std::string(300, 'b') + ".bot"}, 1,
     {DefaultsSummary(kExamples + "/" + std::string(300, 'b') + ".bot")},
     {CannotOpen(kExamples + "/" + std::string(300, 'b') + ".bot", "the name is too long")}},
#endif
#ifdef _WIN32
    // Windows's devices have names of their own.
    {"json_nul_device", {"--json", "NUL"}, 1, {DefaultsJson("NUL")},
     {CannotOpen("NUL", "it is a device or a pipe, not a file")}},
#endif
    {"summary_file_on_the_way", {kBolt + "/x.bot"}, 1, {DefaultsSummary(kBolt + "/x.bot")},
     {CannotOpen(kBolt + "/x.bot")}},
    // Codes that are no byte show as one placeholder each, in the QW skin as in the name.
    {"summary_codes_outside_0_to_255", {kOutside}, 0,
     {"File:      " + kOutside + "\n"
      "Name:      \u00B7\u00B7A\n"
      "Shirt:     15 Not Used\n"
      "Pants:     15 Not Used\n"
      "TeamShirt: 15 Not Used\n"
      "TeamPants: 15 Not Used\n"
      "Skill:     n/a\n"
      "Skin:      n/a\n"
      "QWSkin:    \u00B7\u00B7B\n"},
     {""}},
    // Output that does not reach standard output is a failure, in every mode.
#ifndef _WIN32
    // A full disk behind standard output: /dev/full, which Linux has.
    {"json_to_a_full_disk", {"--json", kBolt}, 3, {""}, {kFull}, "/dev/full"},
    {"summary_to_a_full_disk", {kBolt}, 3, {""}, {kFull}, "/dev/full"},
    {"missing_file_to_a_full_disk", {kMissing}, 3, {""}, {CannotOpen(kMissing) + kFull}, "/dev/full"},
    {"check_to_a_full_disk", {"--check", kBolt}, 3, {""}, {kFull}, "/dev/full"},
    {"help_to_a_full_disk", {"--help"}, 3, {""}, {kFull}, "/dev/full"},
    {"version_to_a_full_disk", {"--version"}, 3, {""}, {kFull}, "/dev/full"},
#endif
    // A usage error gives its reason, the usage lines and where to read more.
    {"no_arguments", {}, 2, {""}, {"botinfo: give at least one bot file\n" + kUsageLines + kMore}},
    {"json_without_file", {"--json"}, 2, {""}, {"botinfo: give at least one bot file\n" + kUsageLines + kMore}},
    {"unknown_option", {"--jsno", kBolt}, 2, {""}, BeginsWith("botinfo: unknown option '--jsno'\n")},
    {"option_given_twice", {"--json", kBolt, "--json"}, 2, {""},
     BeginsWith("botinfo: '--json' is given more than once\n")},
    {"scale_given_twice",
     {"--render-name", kExamples + "/no such folder/x.png", "--scale", "3", "--scale", "4", kBolt}, 2,
     {""},
     BeginsWith("botinfo: '--scale' is given more than once\n")},
    {"version_with_an_operand", {"--version", "extra"}, 2, {""},
     BeginsWith("botinfo: --version goes alone\n")},
    {"version_with_an_option", {"--json", "--version"}, 2, {""},
     BeginsWith("botinfo: --version goes alone\n")},
    {"help", {"--help"}, 0, BeginsWith(kUsageLines + "\n"), {""}},
    // --help anywhere before "--" prints the help, whatever else is given.
    {"help_wins_over_a_file", {kBolt, "-h"}, 0, BeginsWith(kUsageLines + "\n"), {""}},
    {"help_wins_over_an_unknown_option", {"--help", "--bogus"}, 0, BeginsWith(kUsageLines + "\n"), {""}},
    {"help_given_twice", {"--help", "--help"}, 0, BeginsWith(kUsageLines + "\n"), {""}},
    {"help_as_the_value_of_an_option", {"--render-name", "--help", kBolt}, 0, BeginsWith(kUsageLines + "\n"),
     {""}},
    {"help_after_double_dash_is_a_file", {"--", "--help"}, 1, {DefaultsSummary("--help")},
     {CannotOpen("--help")}},
    {"version", {"--version"}, 0, {"botinfo (kolvane) " KOLVANE_VERSION "\n"}, {""}},
};

void ExpectText(const std::string& actual, const Expect& expect, const char* stream) {
    if (expect.whole) EXPECT_EQ(actual, expect.text) << stream;
    else EXPECT_EQ(actual.substr(0, expect.text.size()), expect.text) << stream;
}

class BotinfoTest : public testing::TestWithParam<BotinfoCase> {};

TEST_P(BotinfoTest, Prints) {
    const BotinfoCase& c = GetParam();
    botinfo_test::Outcome run = RunBotinfo(c.args, c.stdoutTo);
    EXPECT_EQ(run.status, c.status);
    ExpectText(run.out, c.out, "stdout");
    ExpectText(run.err, c.err, "stderr");
    EXPECT_EQ(mdlCommon::ValidUtf8(run.out), run.out) << "stdout is valid UTF-8";
}

INSTANTIATE_TEST_SUITE_P(Commands, BotinfoTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A QW skin's bytes as the viewer's text box shows them, as Windows-1252 text: the
// no-break space as a blank, the soft hyphen as a hyphen, a control code and the five bytes
// that stand for no character as the placeholder.
class QWSkinText : public botinfo_test::BotinfoInFolder {};

TEST_F(QWSkinText, IsWindows1252AsTheViewerShowsIt) {
    struct Case {
        std::vector<int> codes;
        std::string shown;
    };
    const Case cases[] = {
        {{128, 130, 131, 132, 133, 134, 135, 136, 137}, "\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030"},
        {{138, 139, 140, 142, 145, 146, 147, 148, 149}, "\u0160\u2039\u0152\u017D\u2018\u2019\u201C\u201D\u2022"},
        {{150, 151, 152, 153, 154, 155, 156, 158, 159}, "\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178"},
        {{129, 141, 143, 144, 157, 1, 31, 127, 65}, "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7A"},
        {{160, 173, 161, 255, 32, 126}, " -\u00A1\u00FF ~"},
    };
    for (const Case& c : cases) {
        std::string bot = "wait;qwskin=\r\n";
        for (int code : c.codes) bot += "wait;impulse " + std::to_string(code) + "\r\n";
        bot += "wait;impulse_0\r\nwait;addbot\r\n";
        std::ofstream(Out("q.bot"), std::ios::binary) << bot;
        botinfo_test::Outcome run = RunBotinfo({Out("q.bot")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("\nQWSkin:    " + c.shown + "\n"), std::string::npos) << run.out;
    }
}

}  // namespace
