// How botinfo prints a bot record: for a person, or as one line of JSON.
#pragma once

#include <string>

#include "bot/bot_info.h"

namespace botinfo {

// A name code as a terminal shows it: 32..126 as themselves, 160..254 as their character
// minus 128 (the game's other colouring of the same letter), anything else as "·".
std::string ConsoleCharacter(std::int16_t code);

// The name codes up to the last non-empty position, each through ConsoleCharacter.
std::string NameText(const mdlBot::BotRecord& bot);

// Several lines, one per setting, as the viewer would show them.
std::string Summary(const mdlBot::BotRecord& bot);

// One JSON object on one line (no line break) with the record's fields as stored.
std::string Json(const mdlBot::BotRecord& bot);

}  // namespace botinfo
