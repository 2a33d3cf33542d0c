/*
 * Turns settings, values and counts into the phrases a finding is made of. A Setting is looked up
 * twice: kWords gives its English name, and the reader's rule and keyword text give its limits and
 * spelling. Small helpers such as Quoted and RangeText return plain strings, which the longer
 * sentence builders (LimitedText, NotNumericText, WideText) join. No state is kept between calls,
 * but CodeText reads the shared glyph table, so a name code gets its character only after
 * BuildGlyphTable has run.
 */
#include "check_words.h"

#include <cstdio>
#include <iterator>
#include <limits>

#include "bot/bot_format.h"
#include "bot/bot_reader.h"
#include "bot/bot_writer.h"
#include "glyphs/glyph_table.h"
#include "preview/color_table.h"

namespace check {
namespace {

using mdlBot::Setting;

struct SettingWords {
    // A lower-case phrase with its article, so that it can stand in mid-sentence or before " is
    // not set".
    const char* what;
    // Read by LimitedText only for a setting that is no colour; an empty one would leave its range
    // without a subject.
    const char* many;  // for the range of a limited number: "skins are 0 to 254"
};

// By Setting.
constexpr SettingWords kWords[] = {
    {"the name", ""},
    {"the shirt colour", ""},
    {"the pants colour", ""},
    {"the team shirt colour", ""},
    {"the team pants colour", ""},
    {"the skin", "skins"},
    {"the QW skin", ""},
    {"the skill", "skills"},
    {"the end of the bot", ""},
};
// The enum's value is the index, so the rows must stand in the order of Setting. This catches a
// missing or extra row, but not two rows swapped.
static_assert(std::size(kWords) == std::size(mdlBot::kKeywordTable), "words for every setting");

const SettingWords& WordsOf(Setting s) { return kWords[static_cast<std::size_t>(s)]; }

// "0 to 254", or the one side a rule has.
std::string LimitsText(const mdlBot::KeywordRule& rule) {
    // The rule must have at least one limit: the last return reads lower without testing it.
    if (rule.lower && rule.upper)
        return std::to_string(*rule.lower) + " to " + std::to_string(*rule.upper);
    if (rule.upper) return "at most " + std::to_string(*rule.upper);
    return "at least " + std::to_string(*rule.lower);
}

// The colour indexes: the game's colours come first, then the random one.
std::string ColoursText() {
    // The random colour's index comes right after the last real colour, so 14 gives "0 to 13".
    return "the colours are 0 to " + std::to_string(mdlBot::kRandomColor - 1) + "; " +
           std::to_string(mdlBot::kRandomColor) + " or " + Quoted(mdlBot::kRandText) +
           " is random";
}

}  // namespace

std::string What(Setting s) { return WordsOf(s).what; }

bool IsColour(Setting s) { return mdlBot::TakesRandom(mdlBot::RuleOf(s)); }

std::string RangeText(long lowest, long highest) {
    return std::to_string(lowest) + ".." + std::to_string(highest);
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    // Compared by hand rather than with tolower, so the locale has no say and bytes above 127 stay
    // as they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// cut tells that the caller has already shortened text, so the dots are added even when the rest
// fits in kShownText.
std::string Quoted(std::string_view text, bool cut) {
    std::string out = "\"";
    // The limit counts bytes of text, not of the result: 40 bytes of value 1 come out as 160
    // characters between the quotes.
    for (std::size_t i = 0; i < text.size() && i < kShownText; ++i) {
        // As a plain char, a byte such as E9 may be negative, and %02X would then print it
        // sign-extended instead of as two digits.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (cut || text.size() > kShownText) out += "...";
    return out + "\"";
}

std::string KeywordQuoted(Setting s) { return Quoted(mdlBot::KeywordText(s)); }

std::string OneOf(const std::vector<Setting>& keywords) {
    std::string out;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        // The last entry is joined with "or", those before it with a comma; a single entry gets no
        // separator, and an empty list gives an empty string.
        if (i) out += i + 1 == keywords.size() ? " or " : ", ";
        out += KeywordQuoted(keywords[i]);
    }
    return out;
}

std::string OnLine(long long line) { return "on line " + std::to_string(line); }

// Only exactly 1 takes the singular, so 0 gives "0 notes".
std::string Plural(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Ordinal(int n) {
    // The last two digits are tested first, because 11 to 13 would otherwise take the ending of
    // their last digit: 112 is "112th", but 122 is "122nd".
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                         : n % 10 == 1                   ? "st"
                         : n % 10 == 2                   ? "nd"
                         : n % 10 == 3                   ? "rd"
                                                         : "th";
    return std::to_string(n) + suffix;
}

std::string CodeText(Setting s, std::int16_t code) {
    std::string out = "code " + std::to_string(code);
    // Only a name code that has a glyph gets a character: 200 shows "H" (200 - 128 = 72), 10 stays
    // a bare number, and 130 has a glyph but shows the placeholder dot.
    if (s == Setting::Name && mdlSwitches::GlyphFor(code) != mdlSwitches::kNoGlyph)
        out += ", \"" + mdlSwitches::ConsoleCharacter(code) + "\"";
    return out;
}

// Only the local view is shortened; kImpulseText keeps its space, which NotNumericText counts when
// it skips the head of a line.
std::string ImpulseQuoted() {
    std::string_view head = mdlBot::kImpulseText;
    head.remove_suffix(1);  // its space, which a person reads as a separator
    return Quoted(head);
}

std::string ValueLinesText() {
    return ImpulseQuoted() + " and a number, " + Quoted(mdlBot::kImpulseZeroText) + " and " +
           Quoted(mdlBot::kRandText);
}

std::string NumberRangeText() {
    return RangeText(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
}

std::string CodeRangeText() { return "0 to " + std::to_string(mdlSwitches::kGlyphCount - 1); }

std::string LimitedText(Setting s, std::int16_t value, std::int16_t stored) {
    const mdlBot::KeywordRule& rule = mdlBot::RuleOf(s);
    // A value the rule changed lies beyond one of its limits.
    bool above = rule.upper && value > *rule.upper;
    // Not above the upper limit is taken to mean below the lower one, so call this only for a
    // value the rule changed. With limits 0 to 254, -5 is not above 254, so the limit named is 0.
    std::int16_t limit = above ? *rule.upper : *rule.lower;
    std::string out = (IsColour(s) ? std::string("the colour") : What(s)) + " " +
                      std::to_string(value) + " is " + (above ? "above " : "below ") +
                      std::to_string(limit) + " and becomes " + std::to_string(stored);
    if (!IsColour(s)) return out + " (" + WordsOf(s).many + " are " + LimitsText(rule) + ")";
    // Only a result equal to the random index gets this remark, since the bare number would read
    // like a fixed colour.
    if (stored == mdlBot::kRandomColor) out += ", a random colour";
    return out + " (" + ColoursText() + ")";
}

// The caption is taken from the preview's colour table, so the message follows when that entry is
// reworded.
std::string NoColourText(std::int16_t value) {
    return "the colour " + std::to_string(value) + " is none of 0 to " +
           std::to_string(mdlBot::kRandomColor) +
           ": it is stored as it stands, and the viewer shows \"" +
           std::string(preview::kColorTable[mdlBot::kNoColor].caption) + "\" for it";
}

std::string NothingReadText(Setting s) {
    const mdlBot::KeywordRule& rule = mdlBot::RuleOf(s);
    // A keyword that takes no sequence has nothing to be empty, so without a value it is simply
    // not set.
    if (rule.kind != mdlBot::KeywordKind::Sequence) return What(s) + " is not set";
    // Here the keyword alone already marks the setting as set, even if no value follows.
    if (rule.flagWhen == mdlBot::FlagWhen::AtKeyword) return What(s) + " is set, but empty";
    return What(s) + " stays empty";
}

// The line must begin with kImpulseText: its length is skipped unchecked against the content, and
// substr throws if the line is shorter.
std::string NotNumericText(std::string_view line, bool cut) {
    std::string out = Quoted(line, cut) + " carries no number";
    // The number text runs up to the first space; where it holds a number followed by
    // something else, that something is named.
    std::string_view text = line.substr(mdlBot::kImpulseText.size());
    text = text.substr(0, text.find(' '));
    // Finds the first byte that cannot belong to a number. At 0 nothing stands before it, and npos
    // (also for an empty text) means there is no such byte; both fall through to the general
    // advice.
    std::size_t stray = text.find_first_not_of("+-.0123456789");
    if (stray != 0 && stray != text.npos) {
        // The part before the stray byte is put back behind the impulse text and judged by the
        // reader's own FormOf. For "4;" stray is 1, so "wait;impulse 4" is tested.
        mdlBot::ValueForm head =
            mdlBot::FormOf(std::string(mdlBot::kImpulseText) + std::string(text.substr(0, stray)));
        if (head == mdlBot::ValueForm::Number || head == mdlBot::ValueForm::NoValue) {
            const char c = text[stray];
            // A tab is named in words, as Quoted would show it as the escape \t.
            return out + ": " + Quoted(text.substr(0, stray)) + " is followed by " +
                   (c == '\t' ? std::string("a tab") : Quoted(text.substr(stray, 1))) +
                   ", and only a space or the end of the line may follow a number";
        }
    }
    return out + " (write " + ImpulseQuoted() + ", one space and a number)";
}

// quotedLine goes in as it is, so the caller must already have passed it through Quoted.
std::string ByteOrderMarkText(const std::string& quotedLine) {
    return "the file begins with a UTF-8 byte-order mark (EF BB BF), so its first line, " +
           quotedLine + ", does not begin with " + Quoted(mdlBot::kWaitText) +
           " and is passed over; save the file without the mark (as ANSI, or as UTF-8 "
           "without BOM)";
}

std::string WideText(int unitBytes, bool bigEndian, bool withMark) {
    std::string how = bigEndian ? "big endian" : "little endian";
    if (withMark) {
        const bool utf32 = unitBytes == 4;
        how += " with the byte-order mark ";
        // The mark is the character U+FEFF in the file's byte order, filled up with two zero bytes
        // in UTF-32.
        how += bigEndian ? (utf32 ? "00 00 FE FF" : "FE FF") : (utf32 ? "FF FE 00 00" : "FF FE");
    } else {
        how += ", without a byte-order mark";
    }
    // Any unitBytes other than 4 is reported as UTF-16.
    const std::string name = unitBytes == 4 ? "UTF-32" : "UTF-16 (\"Unicode\" in Windows editors)";
    return "the file is saved as " + name + ", " + how +
           ": the viewer reads one byte as one character, so to it no line begins with " +
           Quoted(mdlBot::kWaitText) + "; save the file as ANSI, or as UTF-8 without BOM";
}

}  // namespace check
