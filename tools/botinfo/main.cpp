// botinfo: what the viewer would show for a bot file, for bot authors and scripts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "check.h"
#include "format.h"

#ifndef KOLVANE_VERSION
#define KOLVANE_VERSION "unknown"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUnreadable = 1;
constexpr int kExitWarnings = 1;  // --check: a warning, or a file that cannot be opened
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: botinfo [--json] FILE\n"
    "       botinfo --check FILE...\n"
    "       botinfo --help | --version\n"
    "\n"
    "Reads a Quorvel bot file as the kolvane viewer does and prints its settings.\n"
    "  FILE      the bot file; spaces around the path are ignored, as the viewer does\n"
    "  --json    one JSON object on one line with the record's stored values\n"
    "  --check   for each FILE, where the viewer reads it otherwise than its author\n"
    "            probably meant: FILE:LINE: warning: ... (or note:), then a summary line\n"
    "\n"
    "Exit status: 0 read, 1 the file could not be opened (defaults are printed), 2 usage.\n"
    "With --check: 0 no warnings, 1 a warning or a file that could not be opened, 2 usage.\n";

int Usage(const char* problem) {
    std::fprintf(stderr, "botinfo: %s\n%s", problem, kUsage);
    return kExitUsage;
}

// Reads the bot file as the viewer's start-up does: FileName first, then reset and read.
int Show(const std::string& path, bool json) {
    mdlBot::BotRecord& bot = mdlBot::BotInfo;
    mdlBot::ClearBot(bot);
    bot.FileName = path;
    mdlBot::ReadBotFile(bot);
    std::string out = json ? botinfo::Json(bot) + "\n" : botinfo::Summary(bot);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!mdlBot::OpenBotFile(mdlBot::TrimSpaces(path))) {
        std::fprintf(stderr, "botinfo: cannot open '%s'\n", path.c_str());
        return kExitUnreadable;
    }
    return kExitOk;
}

// Checks each file in turn; notes alone do not count against a file.
int Check(const std::vector<std::string>& files) {
    int status = kExitOk;
    for (const std::string& path : files) {
        std::vector<botinfo::Finding> findings = botinfo::CheckBotFile(path);
        std::string out = botinfo::Report(path, findings);
        std::fwrite(out.data(), 1, out.size(), stdout);
        if (botinfo::AnyWarning(findings)) status = kExitWarnings;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool json = false;
    bool check = false;
    std::vector<std::string> files;
    bool optionsDone = false;
    for (const std::string& a : args) {
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
        } else if (a == "--") {
            optionsDone = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        } else if (a == "--version") {
            std::printf("botinfo (kolvane) %s\n", KOLVANE_VERSION);
            return kExitOk;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--check") {
            check = true;
        } else {
            return Usage(("unknown option '" + a + "'").c_str());
        }
    }
    if (check) {
        if (json) return Usage("--check and --json do not go together");
        if (files.empty()) return Usage("give at least one bot file to check");
        return Check(files);
    }
    if (files.size() != 1) return Usage("give exactly one bot file");
    return Show(files[0], json);
}
