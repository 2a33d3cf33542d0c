// The words of botinfo --check's findings: how settings, lines, codes and counts are named,
// and how the format's rules are told. Every keyword text, count and limit comes from the
// reader's keyword table and bot_format.h, so a rule changed there changes the wording too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bot/keyword_table.h"

namespace check {

// "the shirt colour", "the name", "the end of the bot".
std::string What(mdlBot::Setting s);

// True for the four clothing colours, whose values are colour indexes: the keywords whose
// highest value is the random colour, as the writer tells them.
bool IsColour(mdlBot::Setting s);

// "lowest..highest", as botinfo and its messages write a range of whole numbers.
std::string RangeText(long lowest, long highest);

// text with the letters A..Z made small; every other byte as it is.
std::string Lowered(std::string_view text);

// Characters of a line quoted in a finding: enough to recognise the line by.
constexpr std::size_t kShownText = 40;

// text between double quotes, at most its first kShownText characters (then "...", as also
// when cut), with a line feed, a tab and other control or non-ASCII bytes escaped.
std::string Quoted(std::string_view text, bool cut = false);

// The keyword's text, quoted: "\"wait;shirt=\"".
std::string KeywordQuoted(mdlBot::Setting s);

// "\"wait;shirt=\"", "\"wait;name=\" or \"wait;skill=\"", "\"a\", \"b\" or \"c\"".
std::string OneOf(const std::vector<mdlBot::Setting>& keywords);

std::string OnLine(long long line);                             // "on line 7"
std::string Plural(long long n, const char* one, const char* many);  // "1 note", "2 notes"
std::string Ordinal(int n);                                     // "1st", "12th", "22nd"

// A code as a bot author reads it: "code 80", and for the name the character shown,
// "code 80, \"P\"".
std::string CodeText(mdlBot::Setting s, std::int16_t code);

// The head of an impulse line as a person writes it: "\"wait;impulse\"".
std::string ImpulseQuoted();

// The value lines: "\"wait;impulse\" and a number, \"wait;impulse_0\" and \"wait;rand\"".
std::string ValueLinesText();

// The numbers a value line can carry: "-32768..32767".
std::string NumberRangeText();

// The character codes: "0 to 255".
std::string CodeRangeText();

// What a one-value keyword's limit made of value, which it stored as stored: "the skin 300
// is above 254 and becomes 254 (skins are 0 to 254)", "the colour 20 is above 14 and
// becomes 14, a random colour (the colours are 0 to 13; 14 or \"wait;rand\" is random)".
std::string LimitedText(mdlBot::Setting s, std::int16_t value, std::int16_t stored);

// A colour value that no limit changed and that is no colour: "the colour -3 is none of 0
// to 14: it is stored as it stands, and the viewer shows \"Not Used\" for it".
std::string NoColourText(std::int16_t value);

// What becomes of s when the file ends before any of its value lines is used: "the skin is
// not set", "the name stays empty", "the QW skin is set, but empty".
std::string NothingReadText(mdlBot::Setting s);

// Why a value line "wait;impulse " and a text that is no number carries none: the
// character that stands after a number where only a space may ("\"wait;impulse 4;\"
// carries no number: \"4\" is followed by \";\", ..."), or else how a number is written.
std::string NotNumericText(std::string_view line, bool cut);

// A file that begins with a UTF-8 byte-order mark, whose first line after the mark,
// quotedLine, is a wait line the viewer passes over.
std::string ByteOrderMarkText(const std::string& quotedLine);

// A file saved as UTF-16 (unitBytes 2) or UTF-32 (4), which the viewer reads as bytes.
std::string WideText(int unitBytes, bool bigEndian, bool withMark);

}  // namespace check
