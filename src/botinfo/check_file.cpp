/*
 * Runs the checker over one opened bot file and turns a failure to open or read it into a single
 * error finding.
 */
#include "check_file.h"

#include <memory>

#include "bot/bot_reader.h"
#include "open_reason.h"
#include "standard_input.h"

namespace botinfo {

std::vector<check::Finding> CheckBotFile(const std::string& path) {
    // Only the exact text "-" selects standard input; "./-" is opened as a name.
    mdlBot::BotFilePtr file = path == "-" ? mdlBot::BotFileOver(StandardInput())
                                          : mdlBot::OpenNamedBotFile(path);
    if (!file) return {{0, check::Severity::Error, "cannot open the file: " + WhyNotOpen(path)}};
    // The check must run before ReadError is asked: a read failure arises only while the stream is
    // being consumed.
    std::vector<check::Finding> findings = check::CheckBotStream(*file);
    // What a part of the file gives says nothing of the file.
    if (const int error = mdlBot::ReadError(*file))
        return {{0, check::Severity::Error, "cannot read the file: " + ReasonText(error)}};
    return findings;
}

}  // namespace botinfo
