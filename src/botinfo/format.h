// How botinfo prints a bot record: for a person, or as one line of JSON.
#pragma once

#include <string>

#include "bot/bot_info.h"

namespace botinfo {

// The name codes up to the last non-empty position, each as mdlSwitches::ConsoleCharacter
// shows it.
std::string NameText(const mdlBot::BotRecord& bot);

// Several lines, one per setting, as the viewer would show them.
std::string Summary(const mdlBot::BotRecord& bot);

// One JSON object on one line (no line break) with the record's fields as stored.
std::string Json(const mdlBot::BotRecord& bot);

}  // namespace botinfo
