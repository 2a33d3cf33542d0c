// How botinfo prints a bot record: for a person, or as one line of JSON.
#pragma once

#include <string>

#include "bot/bot_info.h"

namespace botinfo {

// Several lines: the file, then one per setting with the window's caption for it and what
// the window shows (preview/bot_view.h), the colours with their numbers.
std::string Summary(const mdlBot::BotRecord& bot);

// One JSON object on one line (no line break) with the record's fields as stored.
std::string Json(const mdlBot::BotRecord& bot);

}  // namespace botinfo
