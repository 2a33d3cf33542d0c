// Small bot files and the record each must give, starting from a cleared record.
// Shared by the reader's tests, its fuzz seed corpus and any test that replays the reader.
#pragma once

#include <string_view>

#include "bot/bot_info.h"

namespace reader_cases {

using mdlBot::BotRecord;
using mdlBot::kTrue;

struct ReaderCase {
    const char* name;
    std::string_view text;
    void (*expect)(BotRecord&);  // turns a cleared record into the expected one
};

inline void Name(BotRecord& b, std::initializer_list<std::int16_t> codes) {
    int i = 0;
    for (std::int16_t c : codes) b.NameCodes[i++] = c;
}

inline void QWSkin(BotRecord& b, std::initializer_list<std::int16_t> codes) {
    int i = 0;
    for (std::int16_t c : codes) b.QWSkinCodes[i++] = c;
}

using namespace std::literals;

inline const ReaderCase kCases[] = {
    {"empty_file", "", [](BotRecord&) {}},
    {"no_wait_lines", "// a comment\r\nsay hello\r\n\r\n", [](BotRecord&) {}},
    {"single_line_name_keyword", "wait;name=", [](BotRecord&) {}},
    {"crlf_line_ends", "wait;shirt=\r\nwait;impulse 4\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 4; }},
    {"cr_line_ends", "wait;shirt=\rwait;impulse 4\r\r", [](BotRecord& b) { b.Shirt = 4; }},
    {"lf_only_is_one_line", "wait;shirt=\nwait;impulse 4\nwait;addbot\n", [](BotRecord&) {}},
    {"lf_only_qwskin_first", "wait;qwskin=\nwait;impulse 65\nwait;impulse_0\n",
     [](BotRecord& b) { b.QWSkinSet = kTrue; }},
    {"lf_inside_a_line_is_kept", "wait;shirt=\r\nwait;impulse 4\nx\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 14; }},  // "4\nx" is not numeric: 32, limited to 14
    {"cr_cr_lf_gives_an_empty_line", "wait;skin=\rwait;impulse 9\r\r\n",
     [](BotRecord& b) { b.Skin = 9; b.SkinSet = kTrue; }},
    {"value_on_last_line_no_break", "wait;skin=\r\nwait;impulse 9", [](BotRecord&) {}},
    {"value_on_last_line_with_break", "wait;skill=\r\nwait;impulse 9\r\n", [](BotRecord&) {}},
    {"value_then_one_empty_line", "wait;skill=\r\nwait;impulse 9\r\n\r\n",
     [](BotRecord& b) { b.Skill = 9; b.SkillSet = kTrue; }},
    {"value_then_comment_line", "wait;skill=\r\nwait;impulse 9\r\n// end",
     [](BotRecord& b) { b.Skill = 9; b.SkillSet = kTrue; }},
    {"name_last_code_on_last_line", "wait;name=\r\nwait;impulse 65\r\nwait;impulse 66\r\n",
     [](BotRecord& b) { Name(b, {65}); }},
    {"qwskin_keyword_last_line", "x\r\nwait;qwskin=\r\n", [](BotRecord& b) { b.QWSkinSet = kTrue; }},
    {"qwskin_zero_first", "wait;qwskin=\r\nwait;impulse_0\r\nwait;shirt=\r\nwait;impulse 2\r\n\r\n",
     [](BotRecord& b) { b.QWSkinSet = kTrue; b.Shirt = 2; }},
    {"first_wait_line_is_last_line", "// only\r\nwait;addbot", [](BotRecord&) {}},
    {"non_wait_lines_between_keyword_and_value",
     "wait;pants=\r\n// why not\r\n  wait;impulse 1\r\nWAIT;impulse 2\r\nwait;impulse 3\r\n\r\n",
     [](BotRecord& b) { b.Pants = 3; }},
    {"keyword_case_matters", "wait;Shirt=\r\nwait;impulse 3\r\nWAIT;SHIRT=\r\nwait;impulse 4\r\n\r\n",
     [](BotRecord&) {}},
    {"leading_space_before_wait", " wait;shirt=\r\nwait;impulse 3\r\n\r\n", [](BotRecord&) {}},
    {"bare_wait_is_a_value_line", "wait;\r\nwait;shirt=\r\nwait;\r\nwait;pants=\r\nwait;impulse 5\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 0; b.Pants = 5; }},
    {"text_after_keyword", "wait;skill=50\r\nwait;impulse 70\r\n\r\n",
     [](BotRecord& b) { b.Skill = 70; b.SkillSet = kTrue; }},
    {"keyword_as_value", "wait;shirt=\r\nwait;pants=\r\nwait;impulse 4\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 0; }},
    {"addbot_as_value", "wait;shirt=\r\nwait;addbot\r\nwait;pants=\r\nwait;impulse 5\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 0; b.Pants = 5; }},
    {"addbot_ends_reading", "wait;shirt=\r\nwait;impulse 1\r\nwait;addbot\r\nwait;pants=\r\nwait;impulse 2\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 1; }},
    {"name_twenty_characters",
     "wait;name=\r\n"
     "wait;impulse 65\r\nwait;impulse 66\r\nwait;impulse 67\r\nwait;impulse 68\r\nwait;impulse 69\r\n"
     "wait;impulse 70\r\nwait;impulse 71\r\nwait;impulse 72\r\nwait;impulse 73\r\nwait;impulse 74\r\n"
     "wait;impulse 75\r\nwait;impulse 76\r\nwait;impulse 77\r\nwait;impulse 78\r\nwait;impulse 79\r\n"
     "wait;impulse 80\r\nwait;impulse 81\r\nwait;impulse 82\r\nwait;impulse 83\r\nwait;impulse 84\r\n"
     "wait;impulse_0\r\nwait;shirt=\r\nwait;impulse 3\r\n\r\n",
     [](BotRecord& b) {
         Name(b, {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79});
         b.Shirt = 3;
     }},
    {"name_fifteen_without_zero_line",
     "wait;name=\r\n"
     "wait;impulse 65\r\nwait;impulse 66\r\nwait;impulse 67\r\nwait;impulse 68\r\nwait;impulse 69\r\n"
     "wait;impulse 70\r\nwait;impulse 71\r\nwait;impulse 72\r\nwait;impulse 73\r\nwait;impulse 74\r\n"
     "wait;impulse 75\r\nwait;impulse 76\r\nwait;impulse 77\r\nwait;impulse 78\r\nwait;impulse 79\r\n"
     "wait;shirt=\r\nwait;impulse 3\r\n\r\n",
     [](BotRecord& b) { Name(b, {65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79}); }},
    {"name_swallows_keyword",
     "wait;name=\r\nwait;impulse 65\r\nwait;impulse 66\r\nwait;impulse 67\r\nwait;pants=\r\nwait;impulse 4\r\n\r\n",
     [](BotRecord& b) { Name(b, {65, 66, 67}); }},  // the keyword line carries 0 and ends the name
    {"qwskin_ten_codes",
     "wait;qwskin=\r\nwait;impulse 1\r\nwait;impulse 2\r\nwait;impulse 3\r\nwait;impulse 4\r\n"
     "wait;impulse 5\r\nwait;impulse 6\r\nwait;impulse 7\r\nwait;impulse 8\r\nwait;impulse 9\r\n"
     "wait;impulse 10\r\nwait;skin=\r\nwait;impulse 8\r\n\r\n",
     [](BotRecord& b) {
         b.QWSkinSet = kTrue;
         QWSkin(b, {1, 2, 3, 4, 5, 6, 7, 8, 9});
         b.Skin = 8;
         b.SkinSet = kTrue;
     }},
    {"impulse_number_zero_ends_name", "wait;name=\r\nwait;impulse 72\r\nwait;impulse 0\r\nwait;shirt=\r\nwait;impulse 1\r\n\r\n",
     [](BotRecord& b) { Name(b, {72}); b.Shirt = 1; }},
    {"second_name_overwrites_from_one",
     "wait;name=\r\nwait;impulse 65\r\nwait;impulse 66\r\nwait;impulse 67\r\nwait;impulse_0\r\n"
     "wait;name=\r\nwait;impulse 90\r\nwait;impulse_0\r\n\r\n",
     [](BotRecord& b) { Name(b, {90, 66, 67}); }},
    {"limits",
     "wait;shirt=\r\nwait;impulse 15\r\nwait;pants=\r\nwait;impulse -3\r\n"
     "wait;teamshirt=\r\nwait;impulse 32767\r\nwait;teampants=\r\nwait;impulse -32768\r\n"
     "wait;skin=\r\nwait;impulse 300\r\nwait;skill=\r\nwait;impulse 250\r\n\r\n",
     [](BotRecord& b) {
         b.Shirt = 14;
         b.Pants = -3;
         b.TeamShirt = 14;
         b.TeamPants = -32768;
         b.Skin = 254;
         b.SkinSet = kTrue;
         b.Skill = 200;
         b.SkillSet = kTrue;
     }},
    {"negative_skin_and_skill", "wait;skin=\r\nwait;impulse -3\r\nwait;skill=\r\nwait;impulse -3\r\n\r\n",
     [](BotRecord& b) { b.SkinSet = kTrue; b.Skill = 0; b.SkillSet = kTrue; }},
    {"rand_everywhere",
     "wait;skin=\r\nwait;rand\r\nwait;skill=\r\nwait;rand\r\nwait;name=\r\nwait;rand\r\nwait;impulse_0\r\n"
     "wait;teampants=\r\nwait;rand\r\n\r\n",
     [](BotRecord& b) {
         b.Skin = 14;
         b.SkinSet = kTrue;
         b.Skill = 14;
         b.SkillSet = kTrue;
         Name(b, {14});
         b.TeamPants = 14;
     }},
    {"non_numeric_impulse",
     "wait;shirt=\r\nwait;impulse abc\r\nwait;skin=\r\nwait;impulse abc\r\nwait;name=\r\nwait;impulse x\r\nwait;impulse_0\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 14; b.Skin = 32; b.SkinSet = kTrue; Name(b, {32}); }},
    {"no_value_keeps_working_value",
     "wait;shirt=\r\nwait;impulse 20\r\nwait;pants=\r\nwait;impulse 40000\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 14; b.Pants = 14; }},
    {"limited_value_carries_on",  // the 14 a shirt of 300 is stored as, not the 254 300 gives a skin
     "wait;shirt=\r\nwait;impulse 300\r\nwait;skin=\r\nwait;impulse 40000\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 14; b.Skin = 14; b.SkinSet = kTrue; }},
    {"no_value_before_any_value", "wait;skill=\r\nwait;impulse 99999\r\n\r\n",
     [](BotRecord& b) { b.Skill = 0; b.SkillSet = kTrue; }},
    {"no_value_first_in_sequence_after_zero",
     "wait;name=\r\nwait;impulse 40000\r\nwait;impulse 65\r\nwait;impulse_0\r\n\r\n",
     [](BotRecord&) {}},  // working value 0 ends the name; the next two are stray lines
    {"no_value_first_in_sequence_after_value",
     "wait;skin=\r\nwait;impulse 7\r\nwait;name=\r\nwait;impulse 40000\r\nwait;impulse 65\r\nwait;impulse_0\r\n\r\n",
     [](BotRecord& b) { b.Skin = 7; b.SkinSet = kTrue; Name(b, {7, 65}); }},
    {"no_value_later_in_sequence_repeats_code",
     "wait;name=\r\nwait;impulse 65\r\nwait;impulse 70000\r\nwait;impulse 66\r\nwait;impulse_0\r\n\r\n",
     [](BotRecord& b) { Name(b, {65, 65, 66}); }},
    {"codes_out_of_glyph_range", "wait;name=\r\nwait;impulse -5\r\nwait;impulse 300\r\nwait;impulse_0\r\n\r\n",
     [](BotRecord& b) { Name(b, {-5, 300}); }},
    {"nul_and_high_bytes",
     "wait;shirt=\0\xFF\r\nwait;impulse 3\0\r\nwait;pants=\r\nwait;impulse 2\xE9\r\n\x01\x80\r\n"sv,
     [](BotRecord& b) { b.Shirt = 14; b.Pants = 14; }},
};

}  // namespace reader_cases
