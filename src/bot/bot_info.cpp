#include "bot/bot_info.h"

namespace mdlBot {

BotRecord BotInfo;

void ClearBot(BotRecord& bot) {
    bot = BotRecord{};
}

std::string QWSkinText(const BotRecord& bot) {
    std::string text;
    for (std::int16_t code : bot.QWSkinCodes) {
        if (code == 0) continue;
        text += (code >= 1 && code <= 255) ? static_cast<char>(code) : '?';
    }
    return text;
}

}  // namespace mdlBot
