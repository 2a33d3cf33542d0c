#include "preview/preview_text.h"

namespace frmMain {

using mdlBot::kTrue;

std::string SkillText(const mdlBot::BotRecord& bot) {
    return bot.SkillSet == kTrue ? std::to_string(bot.Skill) : kNotSet;
}

std::string SkinText(const mdlBot::BotRecord& bot) {
    return bot.SkinSet == kTrue ? std::to_string(bot.Skin) : kNotSet;
}

std::string QWSkinBoxText(const mdlBot::BotRecord& bot) {
    return bot.QWSkinSet != 0 ? mdlBot::QWSkinText(bot) : kNotSet;
}

}  // namespace frmMain
