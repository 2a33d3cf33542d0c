#include "bot/bot_reader.h"

#include "bot/bot_file.h"
#include "bot/read_pass.h"

namespace mdlBot {

using namespace read_pass;

std::optional<Setting> KeywordOf(std::string_view line) {
    if (const KeywordRule* k = MatchKeyword(line)) return SettingOf(*k);
    return std::nullopt;
}

ValueForm FormOf(std::string_view line) {
    return DecodeLine(line).form;
}

std::string_view NextWaitLine(BotFile& file) {
    return WaitLine<false>(file, nullptr);
}

std::optional<std::int16_t> DecodeValue(std::string_view line) {
    return DecodeLine(line).value();
}

std::string TrimSpaces(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

void ReadBotStream(BotRecord& bot, BotFile& file, ReadObserver* observer) {
    if (observer) Read<true>(bot, file, observer);
    else Read<false>(bot, file, nullptr);
}

void ReadBotFile(BotRecord& bot, ReadObserver* observer) {
    BotFilePtr file = OpenNamedBotFile(bot.FileName);
    if (!file) {
        if (observer) observer->End({EndReason::CouldNotOpen, {}, std::nullopt});
        return;
    }
    ReadBotStream(bot, *file, observer);
}

}  // namespace mdlBot
