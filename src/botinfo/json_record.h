// A bot record from JSON, as botinfo --json prints it, for botinfo --write --from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_info.h"

namespace botinfo {

// Changes bot by a JSON object with the keys botinfo --json prints: NameCodes (at most 15
// whole numbers; the positions after them become 0), Shirt, Pants, TeamShirt, TeamPants,
// Skill, SkillSet, Skin, SkinSet, QWSkinCodes (at most 9) and QWSkinSet, whole numbers
// -32768..32767 as stored, and FileName, a text. A key that is missing leaves its field as
// it is. When text is not such an object (malformed JSON, another type, an unknown key, a
// number out of range, arrays or objects nested deeper than 32 levels), nothing changes and
// the reason comes back.
std::optional<std::string> ApplyJson(mdlBot::BotRecord& bot, std::string_view text);

}  // namespace botinfo
