// The texts of the preview's value fields, from the bot record.
#pragma once

#include <string>

#include "bot/bot_info.h"

namespace frmMain {

constexpr char kNotSet[] = "n/a";

// The skill (lblBotPreview(8)) and the skin (lblBotPreview(9)): the decimal number when the
// file set it (the flag is true, -1), "n/a" otherwise.
std::string SkillText(const mdlBot::BotRecord& bot);
std::string SkinText(const mdlBot::BotRecord& bot);

// The QW skin box: QWSkinText when the file names a QW skin (the flag is non-zero), even if
// that name is empty; "n/a" otherwise. The text is in the ANSI code page.
std::string QWSkinBoxText(const mdlBot::BotRecord& bot);

}  // namespace frmMain
