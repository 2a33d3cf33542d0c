// Writing a bot file: the reader's exact inverse, and the records a bot file can give.
//
// Both are worked out from the reader's keyword table (keyword_table.h) and its value lines
// (bot_format.h), so a rule changed there changes what is written and what is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_info.h"
#include "bot/keyword_table.h"

namespace mdlBot {

// The line end the writer uses, CR LF, as Windows writes text files: a carriage return ends
// a line for the reader and the line feed after it belongs to the same break.
inline constexpr std::string_view kLineEnd = "\r\n";

// The keywords whose highest value is the random colour, the colours: their value 14 is
// written as "wait;rand", the game's own way to ask for a random colour.
constexpr bool TakesRandom(const KeywordRule& k) {
    return k.kind == KeywordKind::OneValue && k.upper == kRandomColor && !k.flag;
}

// Why no bot file, read into a cleared record, gives bot; nothing when one does. FileName
// is not looked at (the reader never writes it). What the reader's steps allow:
//   a flag is 0 or -1;
//   a one-value field with a flag (skill, skin) is within its keyword's limits when the
//   flag is set, and at its default when it is not; one without a flag (the colours) is
//   its default (15, "not used") or within its limits: at most 14, and any value below,
//   as there is no lower limit;
//   a sequence (name, QW skin) holds non-zero codes from code 1 on and zeros after its
//   first zero, since the reader stores only non-zero codes, from code 1 up; any non-zero
//   16-bit code, as the reader stores what a value line gives unchecked; one with a flag
//   (the QW skin) holds no code while its flag is not set.
std::optional<std::string> WhyNoFileGives(const BotRecord& bot);

// The canonical bot file for bot, FileName aside. For every record that some bot file gives
// (WhyNoFileGives says nothing), reading this text into a cleared record gives bot again.
//   - A first comment line, "// " and madeBy (line breaks in it become spaces).
//   - The keywords in the order of the keyword table, each followed by its value lines:
//     the name always (an empty one as its zero line alone, so that every file sets
//     something); a colour when it is not 15; skill, skin and the QW skin when their flag
//     is set.
//   - One value line per code of a name or QW skin, "wait;impulse N", then
//     "wait;impulse_0", also after a full sequence: the reader consumes the line after the
//     last code that fits whatever it holds, so the zero line is consumed there and the
//     keyword after it is read as a keyword.
//   - One value line for a colour, the skill or the skin: "wait;impulse N", and
//     "wait;rand" for the random colour.
//   - "wait;addbot" last, so the file's last value line is followed by a line and counts.
//   - Every line ends in CR LF.
std::string BotFileText(const BotRecord& bot, std::string_view madeBy);

}  // namespace mdlBot
