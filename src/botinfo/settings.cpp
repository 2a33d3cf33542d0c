/*
 * Reads SETTING=VALUE texts into a bot record, and spells the codes of a record back as such a
 * text. ApplySetting splits the text at its first equals sign, finds the row of the keyword table
 * with that key, and has the value read as characters, as listed codes, or as one colour or
 * number. The value is read and checked in full before the record is touched, so a refusal leaves
 * the record as it was. Refusals and the help take their wording from the same functions and the
 * same table, which keeps them in step with the limits applied.
 */
#include "settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "bot/bot_writer.h"
#include "check/check_words.h"
#include "bot/keyword_table.h"
#include "preview/color_table.h"
#include "help_text.h"
#include "messages.h"
#include "numbers.h"
#include "text/utf.h"

namespace botinfo {
namespace {

using mdlBot::KeywordKind;
using mdlBot::KeywordRule;

constexpr std::string_view kCodesSuffix = "codes";
constexpr std::string_view kNone = "none";
constexpr std::string_view kRandomWords[] = {"random", "rand"};
// The red-brown half of the game's character set: the same characters, 128 codes higher.
constexpr int kSecondSet = 128;
// Both ends belong to the range: 32 is the space, 126 the tilde.
constexpr int kFirstPlain = 32, kLastPlain = 126;

// KeyOf cuts off a keyword's last character without looking at it, so a keyword without the equals
// sign would lose a letter of its key. Checking at compile time stops such a table row from
// building.
constexpr bool EveryValueKeywordEndsInEquals() {
    for (const KeywordRule& k : mdlBot::kKeywordTable)
        if (k.kind != KeywordKind::End && !k.text.ends_with('=')) return false;
    return true;
}
static_assert(EveryValueKeywordEndsInEquals(), "a setting's name is its keyword between \"wait;\" and \"=\"");

// ---- What each setting takes ----------------------------------------------------------

std::string TextTakes(const KeywordRule& k) {
    return "at most " + std::to_string(k.maxCodes) +
           " characters: 32..126 as themselves, \\\\ for a backslash, \\xNN for the code NN "
           "(hexadecimal 01..FF), \\{...\\} around characters of the red-brown set (codes " +
           std::to_string(kSecondSet) + " higher)";
}

std::string CodesTakes(const KeywordRule& k) {
    return "at most " + std::to_string(k.maxCodes) + " codes separated by commas, each " + check::NumberRangeText();
}

// The captions of colours 0 up to the one before kRandomColor, joined by commas. The colour number
// is the index into kColorTable, so the order of that table matters.
std::string Captions() {
    std::string out;
    for (int c = 0; c < mdlBot::kRandomColor; ++c) {
        if (c) out += ", ";
        out += preview::kColorTable[c].caption;
    }
    return out;
}

std::string ColourTakes() {
    return "0.." + std::to_string(mdlBot::kRandomColor - 1) + " or the colour's caption in any case (" +
           Captions() + "); " + std::to_string(mdlBot::kRandomColor) + ", random or rand for a random colour; " +
           std::to_string(mdlBot::kNoColor) + " or none for no colour";
}

// A limit the rule lacks is shown as the end of the 16-bit range, which is also where Int16Number
// stops.
std::string NumberTakes(const KeywordRule& k) {
    return check::RangeText(k.lower.value_or(std::numeric_limits<std::int16_t>::min()),
                            k.upper.value_or(std::numeric_limits<std::int16_t>::max())) +
           ", or none to leave it unset";
}

// ---- Reading values -------------------------------------------------------------------

struct Codes {
    std::vector<std::int16_t> codes;
    std::string problem;  // empty when the text was read
};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The byte that two hexadecimal digits at text[at] spell; nothing when they are not there.
std::optional<int> HexByte(std::string_view text, std::size_t at) {
    // Checked before either digit is read, so an escape cut short by the end of the text reads
    // nothing past it.
    if (at + 2 > text.size()) return std::nullopt;
    const std::optional<int> high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
    if (!high || !low) return std::nullopt;
    return *high * 16 + *low;
}

// Counts from 1 and in bytes: index 0 gives " at character 1".
std::string Position(std::size_t i) { return " at character " + std::to_string(i + 1); }

// Reads the text in one pass, with second telling whether a \{ is open. For example a\{b\}\x07
// gives 97, 226 (98 + 128) and 7. The first problem ends the reading and drops the codes read so
// far.
Codes CodesOfText(std::string_view text) {
    Codes out;
    bool second = false;
    std::size_t opened = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int code = c;
        if (c == '\\') {
            // A backslash at the very end leaves e zero, which matches no escape and is refused
            // further down.
            const char e = i + 1 < text.size() ? text[i + 1] : '\0';
            if (e == '{' || e == '}') {
                // One test catches both errors: \{ while a group is open, and \} while none is.
                if ((e == '{') == second)
                    return {{}, std::string(e == '{' ? "a second \\{" : "\\} without \\{ before it") + Position(i)};
                second = e == '{';
                opened = i;
                i += 2;
                continue;
            }
            if (e == 'x') {
                // The code is stored as written, also inside a group: \{\x41\} gives 65, not 193.
                const std::optional<int> code = HexByte(text, i + 2);
                if (!code) return {{}, "\\x without two hexadecimal digits" + Position(i)};
                // Zero ends the text for TextOfCodes and fills the unused places in SetCodes, so
                // it cannot stand for a character.
                if (*code == 0) return {{}, "\\x00" + Position(i) + " is no character"};
                out.codes.push_back(static_cast<std::int16_t>(*code));
                i += 4;
                continue;
            }
            if (e != '\\') {
                std::string escape(1, '\\');
                if (e) escape += e;
                return {{}, escape + Position(i) + " is no escape"};
            }
            // Steps over the first backslash; the shared step below passes the second. The code
            // stays 92, or becomes 220 in a group.
            ++i;
        } else if (c < kFirstPlain || c > kLastPlain) {
            return {{}, "the byte " + std::to_string(c) + Position(i) +
                            " is none of the characters 32..126 (write other codes as \\xNN)"};
        }
        out.codes.push_back(static_cast<std::int16_t>(second ? code + kSecondSet : code));
        ++i;
    }
    // With a group still open, the last marker read was its \{, so opened holds the place to
    // report.
    if (second) return {{}, "\\{" + Position(opened) + " without its \\}"};
    return out;
}

// Any 16-bit number, as the record stores codes and values.
std::optional<long> Int16Number(std::string_view text) {
    return WholeNumber(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
}

Codes CodesOfList(std::string_view text) {
    Codes out;
    // An empty list is valid and means no codes, so it must not reach the loop, which would try
    // the empty text as a number.
    if (text.empty()) return out;
    for (;;) {
        // Without a comma, substr up to npos takes all that is left. After a trailing comma the
        // loop goes round once more, with an empty piece.
        const std::size_t comma = text.find(',');
        std::optional<long> n = Int16Number(text.substr(0, comma));
        if (!n) return {{}, Quoted(text.substr(0, comma)) + " is no code " + check::NumberRangeText()};
        out.codes.push_back(static_cast<std::int16_t>(*n));
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

// Tries the words first, then a number, then the captions. A number outside 0..kNoColor is not
// refused at once but falls through to the captions.
std::optional<std::int16_t> ColourOf(std::string_view value) {
    const std::string lower = check::Lowered(value);
    if (lower == kNone) return mdlBot::kNoColor;
    for (std::string_view word : kRandomWords)
        if (lower == word) return mdlBot::kRandomColor;
    if (std::optional<long> n = WholeNumber(value, 0, mdlBot::kNoColor))
        return static_cast<std::int16_t>(*n);
    for (std::int16_t c = 0; c <= mdlBot::kNoColor; ++c)
        if (lower == check::Lowered(preview::kColorTable[c].caption)) return c;
    return std::nullopt;
}

// ---- Applying them --------------------------------------------------------------------

std::string Problem(std::string_view key, std::string_view value, const std::string& what,
                    const std::string& takes) {
    // The value as given, as text that can be shown whatever bytes it holds.
    std::string out = std::string(key) + "=" + mdlCommon::ValidUtf8(value) + ": ";
    if (!what.empty()) out += what + "; ";
    return out + std::string(key) + "= takes " + takes;
}

// What a name or QW skin setting read: the codes, in place of the old ones.
std::optional<std::string> SetCodes(mdlBot::BotRecord& bot, const KeywordRule& k, const Codes& read,
                                    std::string_view key, std::string_view value, bool asText) {
    const std::string takes = asText ? TextTakes(k) : CodesTakes(k);
    if (!read.problem.empty()) return Problem(key, value, read.problem, takes);
    // Too many codes are refused rather than cut, and before the first one is stored.
    if (read.codes.size() > static_cast<std::size_t>(k.maxCodes))
        return Problem(key, value,
                       std::to_string(read.codes.size()) + (asText ? " characters" : " codes") +
                           " are too many",
                       takes);
    std::int16_t* codes = k.codes(bot);
    // Every place is written, with zeros after the new codes; otherwise a shorter value would
    // leave the tail of the old one behind. A value of exactly maxCodes codes has no zero after it
    // here.
    for (int i = 0; i < k.maxCodes; ++i)
        codes[i] = i < static_cast<int>(read.codes.size()) ? read.codes[i] : 0;
    // Set for an empty value too, so "set, with no characters" differs from not set.
    if (k.flag) bot.*k.flag = mdlBot::kTrue;
    return std::nullopt;
}

// Colours are handled first and return early, because none is a colour value for them, while for a
// number it means unset.
std::optional<std::string> SetOneValue(mdlBot::BotRecord& bot, const KeywordRule& k,
                                       std::string_view key, std::string_view value) {
    static const mdlBot::BotRecord cleared;
    if (mdlBot::TakesRandom(k)) {
        std::optional<std::int16_t> colour = ColourOf(value);
        if (!colour) return Problem(key, value, "", ColourTakes());
        bot.*k.field = *colour;
        return std::nullopt;
    }
    if (check::Lowered(value) == kNone) {
        // Takes the field's value from a freshly made record, so none undoes an earlier setting or
        // a value loaded before it.
        bot.*k.field = cleared.*k.field;
        if (k.flag) bot.*k.flag = mdlBot::kFalse;
        return std::nullopt;
    }
    std::optional<long> n = Int16Number(value);
    // A number that Limited would change lies outside the keyword's limits and is refused, not
    // adjusted. The cast is sound because Int16Number has already kept n within 16 bits.
    if (!n || mdlBot::Limited(k, static_cast<std::int16_t>(*n)) != *n)
        return Problem(key, value, "", NumberTakes(k));
    bot.*k.field = static_cast<std::int16_t>(*n);
    if (k.flag) bot.*k.flag = mdlBot::kTrue;
    return std::nullopt;
}

std::string SettingNames() {
    std::string out;
    for (const KeywordRule& k : mdlBot::kKeywordTable) {
        if (k.kind == KeywordKind::End) continue;
        if (!out.empty()) out += ", ";
        out += std::string(KeyOf(k)) + "=";
        if (k.kind == KeywordKind::Sequence) out += ", " + std::string(KeyOf(k)) + std::string(kCodesSuffix) + "=";
    }
    return out;
}

}  // namespace

// Drops the leading "wait;" and the final equals sign: "wait;shirt=" has 11 characters, and 11 - 5
// - 1 leaves the 5 of "shirt".
std::string_view KeyOf(const KeywordRule& k) {
    return k.text.substr(mdlBot::kWaitText.size(), k.text.size() - mdlBot::kWaitText.size() - 1);
}

std::optional<std::string> ApplySetting(mdlBot::BotRecord& bot, std::string_view setting) {
    // Later equals signs belong to the value: name=a=b sets the name a=b.
    const std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos)
        return Quoted(setting) + " is no SETTING=VALUE; the settings are " + SettingNames();
    const std::string_view key = setting.substr(0, equals), value = setting.substr(equals + 1);
    for (const KeywordRule& k : mdlBot::kKeywordTable) {
        if (k.kind == KeywordKind::OneValue && key == KeyOf(k)) return SetOneValue(bot, k, key, value);
        if (k.kind != KeywordKind::Sequence) continue;
        if (key == KeyOf(k)) return SetCodes(bot, k, CodesOfText(value), key, value, true);
        // The prefix test must come first, since substr throws when the key is shorter than the
        // start it is given. For "namecodes", taking off "name" leaves the suffix.
        if (key.starts_with(KeyOf(k)) && key.substr(KeyOf(k).size()) == kCodesSuffix)
            return SetCodes(bot, k, CodesOfList(value), key, value, false);
    }
    return "unknown setting " + Quoted(std::string(key) + "=") + "; the settings are " + SettingNames();
}

// Walks the codes and writes a group marker just where the set changes: 200, 7, 201 becomes
// \{H\}\x07\{I\}.
std::optional<std::string> TextOfCodes(std::span<const std::int16_t> codes) {
    std::string out;
    bool second = false;
    auto plain = [](int c) { return c >= kFirstPlain && c <= kLastPlain; };
    for (std::int16_t code : codes) {
        if (code == 0) break;
        if (code < 0 || code > 255) return std::nullopt;
        // True for the codes 160..254. The codes 127..159 and 255 belong to neither printable
        // range and are written in hexadecimal.
        const bool inSecond = plain(code - kSecondSet);
        if (inSecond != second) out += inSecond ? "\\{" : "\\}";
        second = inSecond;
        const int c = inSecond ? code - kSecondSet : code;
        // Covers code 92 and, inside a group, 220; a single backslash would be read back as the
        // start of an escape.
        if (c == '\\') {
            out += "\\\\";
        } else if (plain(c)) {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            // Here c is within 1..255, so two digits are enough: 127 gives 7 and 15, written 7F.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    // Closes a run that lasts to the end; CodesOfText refuses a group left open.
    if (second) out += "\\}";
    return out;
}

std::string SettingsHelp() {
    std::string out = "Settings of --write, applied in order (a later one wins):\n";
    auto add = [&](const std::string& left, const std::string& text) { out += HelpEntry(left, text); };
    // The key of the first text setting listed. That entry explains the escapes in full, and later
    // ones refer to it by this name.
    std::string firstText;
    for (const KeywordRule& k : mdlBot::kKeywordTable) {
        const std::string key(KeyOf(k)), what = check::What(mdlBot::SettingOf(k));
        if (k.kind == KeywordKind::Sequence) {
            std::string text = what + ", " + (firstText.empty() ? TextTakes(k)
                                                                : "at most " + std::to_string(k.maxCodes) +
                                                                      " characters, written as for " + firstText);
            if (k.flag) text += "; empty: set, with no characters";
            add(key + "=TEXT", text);
            add(key + std::string(kCodesSuffix) + "=N,...", what + " as " + CodesTakes(k));
            if (firstText.empty()) firstText = key + "=";
        } else if (k.kind == KeywordKind::OneValue) {
            if (mdlBot::TakesRandom(k)) add(key + "=COLOUR", what);
            else add(key + "=N", what + ", " + NumberTakes(k));
        }
    }
    // Explained once at the end, for all the settings shown as =COLOUR above.
    add("COLOUR", ColourTakes());
    return out;
}

}  // namespace botinfo
