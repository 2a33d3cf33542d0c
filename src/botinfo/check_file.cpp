#include "check_file.h"

#include <memory>

#include "bot/bot_reader.h"
#include "open_reason.h"

namespace botinfo {

std::vector<check::Finding> CheckBotFile(const std::string& path) {
    mdlBot::BotFilePtr file = mdlBot::OpenNamedBotFile(path);
    if (!file) return {{0, check::Severity::Error, "cannot open the file: " + WhyNotOpen(path)}};
    return check::CheckBotStream(*file);
}

}  // namespace botinfo
