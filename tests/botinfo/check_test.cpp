#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bot/keyword_table.h"
#include "bot/reader_cases.h"
#include "check_file.h"

using check::Finding;
using check::Severity;

namespace {

constexpr Severity W = Severity::Warning;
constexpr Severity N = Severity::Note;

// A finding as a case expects it: its line, its severity and a part of its message.
struct Expected {
    long long line;
    Severity severity;
    const char* says;
};

struct CheckCase {
    const char* name;
    std::string text;
    std::vector<Expected> findings;
};

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    return text;
}

std::string Printed(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings)
        out += std::to_string(f.line) + (f.severity == W ? " warning: " : " note: ") + f.message + "\n";
    return out;
}

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckCaseTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckCaseTest, GivesTheExpectedFindings) {
    std::vector<Finding> found = check::CheckBotText(GetParam().text);
    const std::vector<Expected>& expected = GetParam().findings;
    ASSERT_EQ(found.size(), expected.size()) << Printed(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].line, expected[i].line) << Printed(found);
        EXPECT_EQ(found[i].severity, expected[i].severity) << Printed(found);
        EXPECT_NE(found[i].message.find(expected[i].says), std::string::npos)
            << "expected \"" << expected[i].says << "\" in\n" << Printed(found);
    }
}

std::string NameOf(int characters) {
    std::string text = "wait;name=\r\n";
    for (int i = 0; i < characters; ++i) text += "wait;impulse " + std::to_string(65 + i) + "\r\n";
    return text;
}

const std::string kAddBot = "wait;addbot\r\n";

// text as UTF-16, as a Windows editor saves "Unicode": two bytes a character.
std::string Utf16(const std::string& text, bool bigEndian, bool withMark) {
    std::string out = withMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : text) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

// text as UTF-32: four bytes a character.
std::string Utf32(const std::string& text, bool bigEndian, bool withMark) {
    using namespace std::string_literals;
    std::string out = withMark ? (bigEndian ? "\0\0\xFE\xFF"s : "\xFF\xFE\0\0"s) : "";
    for (char c : text) out += bigEndian ? std::string{'\0', '\0', '\0', c} : std::string{c, '\0', '\0', '\0'};
    return out;
}

const std::string kUtf16Bot = Lines({"wait;name=", "wait;impulse 66", "wait;impulse_0", "wait;addbot"});

INSTANTIATE_TEST_SUITE_P(Files, CheckCaseTest, testing::ValuesIn(std::vector<CheckCase>{
    {"clean_file",
     Lines({"// Bolt", "wait;name=", "wait;impulse 66", "wait;impulse_0", "", "wait;shirt=",
            "wait;impulse 4", "wait;pants=", "wait;rand", "wait;skill=", "wait;impulse 150",
            "wait;qwskin=", "wait;impulse 98", "wait;impulse_0", "wait;addbot", "// the end"}),
     {}},

    // A name or QW skin not ended by its zero line, and the keyword line it swallowed.
    {"name_without_zero_line_swallows_keyword",
     NameOf(3) + Lines({"wait;pants=", "wait;impulse 4"}) + kAddBot,
     {{5, W, "\"wait;pants=\" ends the name from line 1, which has no zero line, and the pants "
             "colour is not read; end the name with a line \"wait;impulse_0\""},
      {6, N, "meant for \"wait;pants=\" on line 5 is passed over"}}},
    {"qwskin_without_zero_line_swallows_name",
     Lines({"wait;qwskin=", "wait;impulse 98", "wait;name=", "wait;impulse 66", "wait;impulse_0",
            "wait;addbot"}),
     {{3, W, "\"wait;name=\" ends the QW skin from line 1, which has no zero line, and the name is "
             "not read"},
      {4, N, "these 2 value lines, up to line 5, meant for \"wait;name=\" on line 3 are passed over"}}},
    {"fifteen_characters_then_keyword", NameOf(15) + Lines({"wait;shirt=", "wait;impulse 3"}) + kAddBot,
     {{17, W, "\"wait;shirt=\" ends the name from line 1, which has no zero line"},
      {18, N, "meant for \"wait;shirt=\" on line 17"}}},
    {"keyword_as_first_character", Lines({"wait;name=", "wait;skin=", "wait;impulse 3", "wait;addbot"}),
     {{2, W, "\"wait;skin=\" stands where the first character of the name from line 1 belongs, so "
             "it is read as 0, which ends the name at once"},
      {3, N, "meant for \"wait;skin=\" on line 2"}}},
    {"addbot_ends_a_name", NameOf(1) + Lines({"wait;addbot", "wait;shirt=", "wait;impulse 3", ""}),
     {{3, W, "\"wait;addbot\" ends the name from line 1, which has no zero line, and \"wait;addbot\" "
             "does not end the bot here: the reading goes on"},
      {0, W, "not ended by a line \"wait;addbot\" where a keyword is expected; a bot description "
             "ends with one (the one on line 3 was read as a value)"}}},
    // The line a name's next character or a value would come from is a keyword line, and the
    // file's last: it is not used, and it is the missing zero line or value that is asked for.
    {"addbot_as_the_last_character_line", Lines({"wait;name=", "wait;impulse 66", "wait;addbot"}),
     {{3, W, "\"wait;addbot\" stands where the next character of the name from line 1 belongs, as "
             "it has no zero line; it is the file's last line, so it is not used, and "
             "\"wait;addbot\" does not end the bot here; end the name with a line \"wait;impulse_0\""},
      {0, W, "(the one on line 3 was read as a value)"}}},
    {"addbot_as_the_last_character_line_without_break", "wait;name=\r\nwait;impulse 66\r\nwait;addbot",
     {{3, W, "\"wait;addbot\" stands where the next character of the name from line 1 belongs"},
      {0, W, "(the one on line 3 was read as a value)"}}},
    {"addbot_as_the_last_value", Lines({"wait;skill=", "wait;addbot"}),
     {{2, W, "\"wait;addbot\" stands where the value line of \"wait;skill=\" on line 1 belongs, so "
             "it is read as that value; it is the file's last line, so it is not used: the skill is "
             "not set, and \"wait;addbot\" does not end the bot here; give \"wait;skill=\" its value "
             "line first"},
      {0, W, "(the one on line 2 was read as a value)"}}},
    {"keyword_as_the_last_first_character", Lines({"wait;qwskin=", "wait;shirt="}),
     {{2, W, "\"wait;shirt=\" stands where the first character of the QW skin from line 1 belongs; "
             "it is the file's last line, so it is not used: the QW skin is set, but empty, and the "
             "shirt colour is not read; put the characters of the QW skin first"},
      {0, W, "not ended by a line \"wait;addbot\""}}},

    // A name longer than 15 or a QW skin longer than 9 codes.
    {"name_of_twenty", NameOf(20) + Lines({"wait;impulse_0", "wait;shirt=", "wait;impulse 3"}) + kAddBot,
     {{17, W, "the name from line 1 is longer than 15 characters: this 16th one (code 80, \"P\") is "
              "dropped, and the 5 value lines after it, up to line 22, are passed over"}}},
    {"qwskin_of_ten",
     Lines({"wait;qwskin=", "wait;impulse 97", "wait;impulse 97", "wait;impulse 97", "wait;impulse 97",
            "wait;impulse 97", "wait;impulse 97", "wait;impulse 97", "wait;impulse 97",
            "wait;impulse 97", "wait;impulse 98", "wait;impulse_0", "wait;addbot"}),
     {{11, W, "the QW skin from line 1 is longer than 9 characters: this 10th one (code 98) is "
              "dropped, and the 1 value line after it, up to line 12, is passed over"}}},
    {"name_of_sixteen_then_keyword", NameOf(16) + Lines({"wait;skin=", "wait;impulse 2"}) + kAddBot,
     {{17, W, "this 16th one (code 80, \"P\") is dropped; the name has at most 15 characters"}}},
    {"fifteen_characters_and_zero_line_is_fine", NameOf(15) + Lines({"wait;impulse_0"}) + kAddBot, {}},

    // A keyword directly followed by another keyword.
    {"keyword_followed_by_keyword", Lines({"wait;shirt=", "wait;pants=", "wait;impulse 4", "wait;addbot"}),
     {{2, W, "\"wait;pants=\" stands where the value line of \"wait;shirt=\" on line 1 belongs, so it "
             "is read as that value (0): the shirt colour becomes 0, and the pants colour is not "
             "read; give \"wait;shirt=\" its value line first"},
      {3, N, "this value line meant for \"wait;pants=\" on line 2 is passed over"}}},
    {"addbot_as_a_value", Lines({"wait;skill=", "wait;addbot", "wait;shirt=", "wait;impulse 1", "wait;addbot"}),
     {{2, W, "so it is read as that value (0): the skill becomes 0, and \"wait;addbot\" does not "
             "end the bot here"}}},

    // A value changed by a limit, a non-numeric impulse, a number that yields no value.
    {"colour_above_14", Lines({"wait;teamshirt=", "wait;impulse 20", "wait;addbot"}),
     {{2, W, "the colour 20 is above 14 and becomes 14, a random colour"}}},
    {"colour_14_and_rand_are_random_on_purpose",
     Lines({"wait;shirt=", "wait;impulse 14", "wait;pants=", "wait;rand", "wait;addbot"}), {}},
    {"negative_colour", Lines({"wait;pants=", "wait;impulse -3", "wait;addbot"}),
     {{2, W, "the colour -3 is none of 0 to 14: it is stored as it stands, and the viewer shows "
             "\"Not Used\" for it"}}},
    {"skin_and_skill_out_of_range",
     Lines({"wait;skin=", "wait;impulse 300", "wait;skin=", "wait;impulse -7", "wait;skill=",
            "wait;impulse 250", "wait;skill=", "wait;impulse -1", "wait;addbot"}),
     {{2, W, "the skin 300 is above 254 and becomes 254"},
      {4, W, "the skin -7 is below 0 and becomes 0"},
      {6, W, "the skill 250 is above 200 and becomes 200"},
      {8, W, "the skill -1 is below 0 and becomes 0"}}},
    {"non_numeric_impulse",
     Lines({"wait;shirt=", "wait;impulse red", "wait;skill=", "wait;impulse  50", "wait;name=",
            "wait;impulse B", "wait;impulse_0", "wait;addbot"}),
     {{2, W, "\"wait;impulse red\" carries no number (write \"wait;impulse\", one space and a "
             "number), so it counts as 32; the colour 32 is above 14 and becomes 14"},
      {4, W, "\"wait;impulse  50\" carries no number (write \"wait;impulse\", one space and a "
             "number), so it counts as 32: the skill becomes 32"},
      {6, W, "so it counts as 32: the 1st character of the name is a space"}}},
    // A number followed by something other than a space: that character is named.
    {"number_followed_by_a_stray_character",
     Lines({"wait;skill=", "wait;impulse 4\t", "wait;skin=", "wait;impulse 4;", "wait;name=",
            "wait;impulse 1,5", "wait;impulse_0", "wait;addbot"}),
     {{2, W, "\"wait;impulse 4\\t\" carries no number: \"4\" is followed by a tab, and only a space "
             "or the end of the line may follow a number, so it counts as 32: the skill becomes 32"},
      {4, W, "\"wait;impulse 4;\" carries no number: \"4\" is followed by \";\", and only a space"},
      {6, W, "\"1\" is followed by \",\", and only a space or the end of the line may follow a "
             "number, so it counts as 32: the 1st character of the name is a space"}}},
    {"number_text_too_long_whatever_its_value",
     Lines({"wait;skill=", ("wait;impulse " + std::string(32767, '0') + "5").c_str(), "wait;addbot"}),
     {{2, W, "the number in this line is too long (its text has more than 32767 characters), so the "
             "line gives no value and the previous value line's value, 0, is used instead: the skill "
             "becomes 0"}}},
    {"number_without_value_in_one_value",
     Lines({"wait;shirt=", "wait;impulse 20", "wait;pants=", "wait;impulse 40000", "wait;addbot"}),
     {{2, W, "the colour 20 is above 14"},
      {4, W, "the number in this line is too large (it must lie in -32768..32767), so the line "
             "gives no value and the previous value line's value, 14, is used instead: the pants "
             "colour becomes 14"}}},
    {"number_without_value_in_a_name",
     Lines({"wait;name=", "wait;impulse 65", "wait;impulse 70000", "wait;impulse_0", "wait;name=",
            "wait;impulse 99999", "wait;addbot"}),
     {{3, W, "the previous value line's value, 65, is used instead as the 2nd character of the name"},
      {6, W, "the previous value line's value, 0, is used instead, which ends the name from line 5 here"}}},
    {"rand_for_skin_is_fourteen", Lines({"wait;skin=", "wait;rand", "wait;addbot"}),
     {{2, N, "\"wait;rand\" is the number 14 here: only colours have a random value, so the skin "
             "becomes 14"}}},
    {"other_wait_line_as_value",
     Lines({"wait;shirt=", "wait;say hello", "wait;name=", "wait;impulse 65", "wait;kill", "wait;addbot"}),
     {{2, W, "\"wait;say hello\" is no value line (those are \"wait;impulse\" and a number, "
             "\"wait;impulse_0\" and \"wait;rand\"), so it counts as 0: the shirt colour becomes 0"},
      {5, W, "\"wait;kill\" is no value line (those are \"wait;impulse\" and a number, "
             "\"wait;impulse_0\" and \"wait;rand\"), so it counts as 0 and ends the name from "
             "line 3; end it with a line \"wait;impulse_0\""}}},

    // A value line that is the file's last line.
    {"value_on_the_last_line", Lines({"wait;skill=", "wait;impulse 9"}),
     {{2, W, "this value line of \"wait;skill=\" on line 1 is the file's last line, so it is not "
             "used: the skill is not set; put a line after it, such as \"wait;addbot\""},
      {0, W, "not ended by a line \"wait;addbot\""}}},
    {"value_on_the_last_line_without_break", "wait;name=\r\nwait;impulse 65\r\nwait;impulse 66",
     {{3, W, "this value line of \"wait;name=\" on line 1 is the file's last line, so it is not "
             "used: its character is not part of the name"},
      {0, W, "not ended by a line \"wait;addbot\""}}},
    {"value_on_the_last_line_ending_in_lf", "wait;skill=\r\nwait;impulse 9\n",
     {{2, W, "this line holds line feeds (LF) without a carriage return"},
      {2, W, "this value line of \"wait;skill=\" on line 1 is the file's last line to the viewer, as "
             "a line feed (LF) alone does not end a line, so it is not used: the skill is not set; end "
             "it with CR LF and put a line after it, such as \"wait;addbot\""},
      {0, W, "not ended by a line \"wait;addbot\""}}},
    {"keyword_without_value_line", Lines({"wait;shirt=", "wait;impulse 1", "wait;qwskin=", "// end"}),
     {{3, W, "\"wait;qwskin=\" has no value line after it before the file ends: the QW skin is set, "
             "but empty"},
      {0, W, "not ended by a line \"wait;addbot\""}}},

    // Lines that look like keywords but are none.
    {"keyword_in_other_case", Lines({"wait;Shirt=", "wait;impulse 3", "wait;addbot"}),
     {{1, W, "\"wait;Shirt=\" is no keyword (keywords are in small letters: write \"wait;shirt=\"), "
             "so it is passed over, and so is the value line after it"},
      {2, N, "this value line is passed over too: it belongs to line 1, which is no keyword line"},
      {0, W, "the file sets nothing"}}},
    {"keyword_in_other_case_before_two_values", Lines({"wait;NAME=", "wait;impulse 66", "wait;rand"}),
     {{1, W, "\"wait;NAME=\" is no keyword"},
      {2, N, "these 2 value lines, up to line 3, are passed over too: they belong to line 1, which "
             "is no keyword line"},
      {0, W, "the file sets nothing"}}},
    {"wait_in_capitals", Lines({"wait;shirt=", "wait;impulse 1", "WAIT;PANTS=", "wait;impulse 3", "wait;addbot"}),
     {{3, W, "this line begins with \"WAIT;\", so it is passed over: only lines that begin with "
             "\"wait;\" in small letters are read; write \"wait;pants=\""},
      {4, N, "it belongs to line 3, which is no keyword line"}}},
    {"leading_blanks",
     Lines({"  wait;skin=", "wait;impulse 3", "wait;pants=", "\twait;impulse 3", "wait;impulse 4", "wait;addbot"}),
     {{1, W, "this line begins with blanks, so it is passed over: only lines that begin with "
             "\"wait;\" in small letters are read; write \"wait;skin=\""},
      {2, N, "it belongs to line 1"},
      {4, W, "this line begins with blanks, so it is passed over"}}},
    {"misspelt_keywords",
     Lines({"wait;shrit=", "wait;impulse 3", "wait;teamshirt =", "wait;impulse 2", "wait;skil=",
            "wait;impulse 1", "wait;adbot", "wait;addbot"}),
     {{1, W, "\"wait;shrit=\" is no keyword (did you mean \"wait;shirt=\"?), so it is passed over"},
      {2, N, "it belongs to line 1"},
      {3, W, "(did you mean \"wait;teamshirt=\"?)"},
      {4, N, "it belongs to line 3"},
      {5, W, "(did you mean \"wait;skin=\" or \"wait;skill=\"?)"},
      {6, N, "it belongs to line 5"},
      {7, W, "\"wait;adbot\" is no keyword (did you mean \"wait;addbot\"?), so it does not end the bot"},
      {0, W, "the file sets nothing"}}},
    {"other_console_commands_are_left_alone",
     Lines({"wait;say hello", "bind x jump", "wait;shirt=", "wait;impulse 1", "wait;addbot"}), {}},

    // Text after a keyword; a stray value line where a keyword was expected.
    {"text_after_keyword",
     Lines({"wait;skill=50", "wait;impulse 70", "wait;name=Bolt", "wait;impulse 66", "wait;impulse_0",
            "wait;shirt=  ", "wait;impulse 1", "wait;addbot;echo done"}),
     {{1, W, "the text \"50\" after \"wait;skill=\" is ignored: the value comes from the next wait "
             "line; write it on a line of its own: \"wait;impulse 50\""},
      {3, W, "the text \"Bolt\" after \"wait;name=\" is ignored: the characters come from the value "
             "lines after it"},
      {8, N, "the text \";echo done\" after \"wait;addbot\" is ignored"}}},
    {"stray_value_lines",
     Lines({"wait;impulse 3", "wait;shirt=", "wait;impulse 2", "// two more", "wait;impulse 5",
            "wait;rand", "wait;addbot"}),
     {{1, W, "this value line stands where a keyword was expected, so it belongs to no setting and "
             "is passed over; is a keyword line missing before it?"},
      {5, W, "these 2 value lines, up to line 6, stand where a keyword was expected"}}},

    // What follows "wait;addbot"; no "wait;addbot" at all; nothing set.
    {"lines_after_addbot",
     Lines({"wait;shirt=", "wait;impulse 1", "wait;addbot", "", "wait;name=", "wait;impulse 66",
            "wait;impulse_0", "wait;addbot"}),
     {{5, W, "these 4 wait lines, up to line 8, come after \"wait;addbot\" on line 3 and are not "
             "read"}}},
    {"one_line_after_addbot", Lines({"wait;shirt=", "wait;impulse 1", "wait;addbot", "wait;pants="}),
     {{4, W, "this wait line comes after \"wait;addbot\" on line 3 and is not read"}}},
    {"comments_after_addbot_are_fine", Lines({"wait;shirt=", "wait;impulse 1", "wait;addbot", "// bye", ""}), {}},
    {"no_addbot", Lines({"wait;shirt=", "wait;impulse 1", ""}),
     {{0, W, "the bot is not ended by a line \"wait;addbot\" where a keyword is expected"}}},
    {"empty_file", "", {{0, W, "the file sets nothing: no line in it begins with a keyword"}}},
    {"comments_only", Lines({"// nothing here", "say hi"}), {{0, W, "the file sets nothing"}}},

    // Line feeds without carriage returns.
    {"lf_only_file", "wait;name=\nwait;impulse 66\nwait;impulse_0\nwait;addbot\n",
     {{1, W, "the lines of this file end in a line feed (LF) alone, so the viewer reads the whole "
             "file as one single line and none of its settings; save it with Windows line ends "
             "(CR LF)"}}},
    {"lf_only_file_beginning_with_a_comment", "// Bolt\nwait;shirt=\nwait;impulse 4\n",
     {{1, W, "reads the whole file as one single line"}}},
    {"lf_inside_one_line",
     "wait;shirt=\r\nwait;impulse 4\r\n// a\nb\r\nwait;pants=\r\nwait;impulse 4\nwait;skin=\r\nwait;addbot\r\n",
     {{3, W, "this line holds line feeds (LF) without a carriage return, so the viewer reads what "
             "looks like several lines as this one line"},
      {6, W, "this line holds line feeds (LF)"}}},
    // The lines a finding names are an editor's: a line feed alone ends a line there.
    {"findings_after_lf_only_lines_name_the_editors_line",
     "// a\nb\nc\r\nwait;shirt=\r\nwait;impulse 20\r\nwait;pants=\nx\r\nwait;impulse 40\r\nwait;addbot\r\n",
     {{1, W, "this line holds line feeds (LF)"},
      {5, W, "the colour 20 is above 14"},
      {6, W, "this line holds line feeds (LF)"},
      {8, W, "the colour 40 is above 14"}}},

    // A UTF-8 byte-order mark before a wait line on the first line.
    {"utf8_bom_hides_the_first_keyword", "\xEF\xBB\xBF" + Lines({"wait;shirt=", "wait;impulse 4", "wait;addbot"}),
     {{1, W, "the file begins with a UTF-8 byte-order mark (EF BB BF), so its first line, "
             "\"wait;shirt=\", does not begin with \"wait;\" and is passed over; save the file "
             "without the mark (as ANSI, or as UTF-8 without BOM)"},
      {2, N, "this value line is passed over too: it belongs to line 1, which the byte-order mark "
             "keeps from being read"},
      {0, N, "the file sets nothing"}}},
    {"utf8_bom_hides_a_name",
     "\xEF\xBB\xBF" + Lines({"wait;name=", "wait;impulse 66", "wait;impulse_0", "wait;shirt=",
                              "wait;impulse 4", "wait;addbot"}),
     {{1, W, "its first line, \"wait;name=\", does not begin with \"wait;\""},
      {2, N, "these 2 value lines, up to line 3, are passed over too: they belong to line 1, which "
             "the byte-order mark keeps from being read"}}},
    {"utf8_bom_before_a_comment_changes_nothing",
     "\xEF\xBB\xBF" + Lines({"// Bolt", "wait;shirt=", "wait;impulse 4", "wait;addbot"}), {}},

    // UTF-16, either byte order, with or without its mark: one warning, no line by line.
    {"utf16_little_endian_with_mark", Utf16(kUtf16Bot, false, true),
     {{1, W, "the file is saved as UTF-16 (\"Unicode\" in Windows editors), little endian with the "
             "byte-order mark FF FE: the viewer reads one byte as one character, so to it no line "
             "begins with \"wait;\"; save the file as ANSI, or as UTF-8 without BOM"},
      {0, N, "the file sets nothing"}}},
    {"utf16_big_endian_with_mark", Utf16(kUtf16Bot, true, true),
     {{1, W, "UTF-16 (\"Unicode\" in Windows editors), big endian with the byte-order mark FE FF"},
      {0, N, "the file sets nothing"}}},
    {"utf16_little_endian_without_mark", Utf16(kUtf16Bot, false, false),
     {{1, W, "UTF-16 (\"Unicode\" in Windows editors), little endian, without a byte-order mark"},
      {0, N, "the file sets nothing"}}},
    {"utf16_big_endian_without_mark", Utf16("\r\n" + kUtf16Bot, true, false),
     {{1, W, "UTF-16 (\"Unicode\" in Windows editors), big endian, without a byte-order mark"},
      {0, N, "the file sets nothing"}}},
    // Three of four byte pairs an ASCII character and a NUL make UTF-16; two do not.
    {"utf16_three_of_four_pairs", std::string("a\0b\0c\0de", 8),
     {{1, W, "UTF-16 (\"Unicode\" in Windows editors), little endian, without a byte-order mark"},
      {0, N, "the file sets nothing"}}},
    {"utf16_two_of_four_pairs_is_not", std::string("a\0b\0cdef", 8), {{0, W, "the file sets nothing"}}},
    // UTF-32 is named as such, with its mark or without, and its line feeds are not told
    // one by one.
    {"utf32_little_endian_with_mark", Utf32(kUtf16Bot, false, true),
     {{1, W, "the file is saved as UTF-32, little endian with the byte-order mark FF FE 00 00: the viewer"},
      {0, N, "the file sets nothing"}}},
    {"utf32_big_endian_with_mark", Utf32("// Bolt\nwait;name=\nwait;impulse 66\n", true, true),
     {{1, W, "the file is saved as UTF-32, big endian with the byte-order mark 00 00 FE FF"},
      {0, N, "the file sets nothing"}}},
    {"utf32_big_endian_without_mark", Utf32(kUtf16Bot, true, false),
     {{1, W, "UTF-32, big endian, without a byte-order mark"}, {0, N, "the file sets nothing"}}},
    {"utf32_little_endian_without_mark", Utf32(kUtf16Bot, false, false),
     {{1, W, "UTF-32, little endian, without a byte-order mark"}, {0, N, "the file sets nothing"}}},
    {"utf16_with_lf_line_ends", Utf16("// Bolt\nwait;name=\nwait;impulse 66\n", false, true),
     {{1, W, "the file is saved as UTF-16"}, {0, N, "the file sets nothing"}}},

    // Codes in a name that have no glyph or lie outside 0..255.
    {"name_codes_without_glyph",
     Lines({"wait;name=", "wait;impulse 7", "wait;impulse 255", "wait;rand", "wait;impulse 32",
            "wait;impulse 254", "wait;impulse_0", "wait;addbot"}),
     {{2, N, "code 7 has no glyph in the viewer's character set: the 1st character of the name is "
             "drawn blank"},
      {3, N, "code 255 has no glyph"},
      {4, N, "code 14 (what \"wait;rand\" gives) has no glyph"}}},
    {"name_codes_outside_0_to_255",
     Lines({"wait;name=", "wait;impulse 300", "wait;impulse -5", "wait;impulse_0", "wait;qwskin=",
            "wait;impulse 300", "wait;impulse_0", "wait;addbot"}),
     {{2, W, "code 300 is no character (those are 0 to 255): the 1st character of the name is "
             "drawn blank"},
      {3, W, "code -5 is no character (those are 0 to 255): the 2nd character"}}},
    {"name_codes_at_the_ends_of_the_range",
     Lines({"wait;name=", "wait;impulse 256", "wait;impulse 254", "wait;impulse_0", "wait;addbot"}),
     {{2, W, "code 256 is no character (those are 0 to 255): the 1st character of the name is drawn blank"}}},
    // The zero line is told by its beginning: what follows it on the line changes nothing.
    {"zero_line_with_a_trailing_space",
     Lines({"wait;name=", "wait;impulse 66", "wait;impulse_0 ", "wait;shirt=", "wait;impulse 4", "wait;addbot"}), {}},
}), [](const auto& info) { return std::string(info.param.name); });

TEST(Check, TheWorkedExampleShowsItsLimitsAndItsTail) {
    std::vector<Finding> found = botinfo::CheckBotFile(KOLVANE_SOURCE_DIR "/examples/Bolt.bot");
    ASSERT_EQ(found.size(), 3u) << Printed(found);
    EXPECT_EQ(found[0].line, 13);  // 20 becomes 14
    EXPECT_EQ(found[1].line, 18);  // -7 becomes 0
    EXPECT_EQ(found[2].line, 26);  // the two lines after "wait;addbot"
}

// The limits and counts in the findings are those of the reader's keyword table: every
// one-value keyword just beyond each of its limits, every sequence one code too long.
TEST(Check, LimitsAndCountsComeFromTheKeywordTable) {
    auto findingOf = [](const std::string& text) {
        std::vector<Finding> found = check::CheckBotText(text);
        return found.size() == 1 ? found[0].message : Printed(found);
    };
    for (const mdlBot::KeywordRule& rule : mdlBot::kKeywordTable) {
        SCOPED_TRACE(std::string(rule.text));
        const std::string keyword = std::string(rule.text) + "\r\n";
        for (std::optional<std::int16_t> limit : {rule.lower, rule.upper}) {
            if (!limit) continue;
            bool upper = limit == rule.upper;
            std::string value = std::to_string(*limit + (upper ? 1 : -1));
            std::string message = findingOf(keyword + "wait;impulse " + value + "\r\n" + kAddBot);
            std::string l = std::to_string(*limit);
            EXPECT_NE(message.find(value + " is " + (upper ? "above " : "below ") + l +
                                   " and becomes " + l), std::string::npos) << message;
            if (rule.lower && rule.upper) {
                std::string range = " are " + std::to_string(*rule.lower) + " to " +
                                    std::to_string(*rule.upper) + ")";
                EXPECT_NE(message.find(range), std::string::npos) << message;
            }
        }
        if (rule.kind != mdlBot::KeywordKind::Sequence) continue;
        std::string codes;
        for (int i = 0; i <= rule.maxCodes; ++i) codes += "wait;impulse 97\r\n";
        std::string message = findingOf(keyword + codes + "wait;impulse_0\r\n" + kAddBot);
        std::string max = std::to_string(rule.maxCodes);
        EXPECT_NE(message.find("is longer than " + max + " characters"), std::string::npos) << message;
        EXPECT_NE(message.find("has at most " + max + " characters"), std::string::npos) << message;
    }
}

TEST(Check, AFileThatCannotBeOpenedIsAnError) {
    const std::string dir = testing::TempDir();
    for (std::string path : {std::string(""), dir + "no such file.bot", dir}) {
        std::vector<Finding> found = botinfo::CheckBotFile(path);
        ASSERT_EQ(found.size(), 1u) << path;
        EXPECT_EQ(found[0].line, 0);
        EXPECT_EQ(found[0].severity, Severity::Error);
        EXPECT_TRUE(check::AnyWarning(found));
    }
    EXPECT_NE(botinfo::CheckBotFile(dir)[0].message.find("it is a folder"), std::string::npos);
}

TEST(Check, SpacesAroundThePathAreIgnoredAsTheViewerIgnoresThem) {
    auto path = std::filesystem::path(testing::TempDir()) / "check trim.bot";
    std::ofstream(path, std::ios::binary) << "wait;shirt=\r\nwait;impulse 20\r\nwait;addbot\r\n";
    std::vector<Finding> found = botinfo::CheckBotFile("  " + path.string() + " ");
    ASSERT_EQ(found.size(), 1u) << Printed(found);
    EXPECT_EQ(found[0].line, 2);
}

TEST(Check, ReportPrintsFindingsLikeACompilerAndASummary) {
    std::vector<Finding> found = {{3, Severity::Warning, "w"}, {4, Severity::Note, "n"},
                                  {0, Severity::Warning, "f"}};
    EXPECT_EQ(check::Report("a.bot", found),
              "a.bot:3: warning: w\na.bot:4: note: n\na.bot: warning: f\na.bot: 2 warnings, 1 note\n");
    EXPECT_EQ(check::Report("b.bot", {}), "b.bot: no findings\n");
    EXPECT_EQ(check::Report("c.bot", {{0, Severity::Error, "cannot open the file: it is a folder"}}),
              "c.bot: error: cannot open the file: it is a folder\nc.bot: 1 error\n");
}

TEST(Check, NotesAloneAreNoWarning) {
    EXPECT_FALSE(check::AnyWarning({{2, Severity::Note, "n"}}));
    EXPECT_TRUE(check::AnyWarning({{2, Severity::Note, "n"}, {3, Severity::Warning, "w"}}));
    EXPECT_FALSE(check::AnyWarning({}));
}

// However broken a file, the findings kept stay bounded; the rest are counted.
TEST(Check, ManyFindingsAreCountedBeyondTheFirstThousand) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "wait;impulse 3\r\nwait;shirt=\r\nwait;impulse 1\r\n";
    text += "wait;addbot\r\n";
    std::vector<Finding> found = check::CheckBotText(text);
    ASSERT_EQ(found.size(), 1001u);
    EXPECT_EQ(found[999].line, 2998);
    EXPECT_EQ(found[1000].line, 0);
    EXPECT_EQ(found[1000].severity, Severity::Warning);
    EXPECT_EQ(found[1000].message,
              "500 more findings (500 warnings) after the first 1000 are not shown");
}

// The summary counts every finding, those not shown too.
TEST(Check, TheSummaryCountsTheFindingsNotShown) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "wait;shirt=\r\nwait;impulse 20\r\nwait;skill=\r\nwait;rand\r\n";
    text += kAddBot;
    std::string report = check::Report("many.bot", check::CheckBotText(text));
    EXPECT_TRUE(report.ends_with("many.bot: warning: 5000 more findings (2500 warnings) after the "
                                 "first 1000 are not shown\nmany.bot: 3000 warnings, 3000 notes\n"))
        << report.substr(report.size() - 300);
}

// Whatever the bytes, the check ends, and every finding names a line of the file.
TEST(Check, AnyFileGivesFindingsOnItsOwnLines) {
    std::mt19937 random(77);
    std::vector<std::string> texts;
    for (const auto& c : reader_cases::kCases) texts.emplace_back(c.text);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        int length = std::uniform_int_distribution(0, 400)(random);
        for (int i = 0; i < length; ++i) {
            int pick = std::uniform_int_distribution(0, 9)(random);
            text += pick == 0 ? "\r\n" : pick == 1 ? "wait;" : pick == 2 ? "impulse " : pick == 3 ? "name=" : "";
            text += static_cast<char>(std::uniform_int_distribution(0, 255)(random));
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        long long lines = 1;  // as an editor counts them: CR LF, CR and LF each end one
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (text[i] == '\r' || text[i] == '\n') ++lines;
        }
        for (const Finding& f : check::CheckBotText(text)) {
            EXPECT_GE(f.line, 0);
            EXPECT_LE(f.line, lines) << testing::PrintToString(text);
            EXPECT_FALSE(f.message.empty());
        }
    }
}

}  // namespace
