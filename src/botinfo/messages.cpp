/*
 * Words the messages for standard error, opens a bot file or tells why it cannot, and turns the
 * outcome of replacing a file into an exit status.
 */
#include "messages.h"

#include "bot/bot_reader.h"
#include "exit_status.h"
#include "open_reason.h"
#include "output.h"
#include "standard_input.h"

namespace botinfo {

void Say(const std::string& text) { Print(stderr, "botinfo: " + text + "\n"); }

std::string Shown(const std::string& path) { return path == "-" ? "standard input" : Quoted(path); }

std::unique_ptr<mdlBot::ByteSource> OpenBot(const std::string& path, std::string& problem) {
    if (path == "-") return StandardInput();
    std::unique_ptr<mdlBot::ByteSource> opened = mdlBot::OpenNamedSource(path);
    // problem is written here only on failure, so the caller tells the two cases apart by the
    // pointer, not by the text.
    if (!opened) problem = "cannot open " + Quoted(path) + ": " + WhyNotOpen(path);
    return opened;
}

int ReplacedStatus(const std::string& out, const Replaced& replaced) {
    switch (replaced.outcome) {
        case Replaced::Written:
            return kExitOk;
        case Replaced::Refused:
            Say(Quoted(out) + " " + replaced.reason);
            return kExitUsage;
        case Replaced::Failed:
            break;
    }
    // Only Failed comes here, as the other outcomes have returned.
    Say("cannot write " + Quoted(out) + ": " + replaced.reason);
    return kExitCannotWrite;
}

}  // namespace botinfo
