// The settings of botinfo --write, SETTING=VALUE, each changing one part of a bot record.
//
// There is one setting per keyword of the reader's keyword table, named after it
// ("wait;shirt=" gives shirt=), with the values its rule lets a file give, and for the name
// and the QW skin one more that takes their codes as numbers (namecodes=, qwskincodes=):
//   name=TEXT, qwskin=TEXT   the characters: 32..126 as themselves, except the backslash,
//                            which starts an escape: \\ a backslash, \xNN the code NN
//                            (hexadecimal, 01..FF), and \{ ... \} around characters of the
//                            game's second, red-brown set, whose codes are 128 higher
//                            (\{Bolt\} gives the codes 194, 239, 236, 244). qwskin= sets
//                            QWSkinSet, with no code when TEXT is empty.
//   namecodes=N,N,...        the codes as numbers -32768..32767; qwskincodes= sets QWSkinSet
//   shirt=, pants=, teamshirt=, teampants=
//                            a colour: 0..13 or its caption as the window shows it, in any
//                            case (red, "light blue"); 14, random or rand; 15 or none
//   skill=, skin=            a number within the keyword's limits, or none (not set)
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bot/bot_info.h"
#include "bot/keyword_table.h"

namespace botinfo {

// The setting a keyword gives: "wait;shirt=" is the setting shirt=, whose key is "shirt".
std::string_view KeyOf(const mdlBot::KeywordRule& k);

// Changes bot by one SETTING=VALUE. Nothing changes, and the reason comes back, when it is
// no setting or its value is not one the setting takes; the reason names the setting and
// what it takes.
std::optional<std::string> ApplySetting(mdlBot::BotRecord& bot, std::string_view setting);

// The TEXT of name= or qwskin= that gives codes, up to the first zero code: the inverse of
// what those settings read, with a run of the red-brown set in one \{...\}. Nothing when a
// code before the first zero lies outside 1..255, which only namecodes= or qwskincodes= can
// write.
std::optional<std::string> TextOfCodes(std::span<const std::int16_t> codes);

// The settings as --help lists them, with the limits of the keyword table.
std::string SettingsHelp();

}  // namespace botinfo
