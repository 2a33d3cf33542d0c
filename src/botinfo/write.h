// botinfo --write: a bot file from settings, written as the reader's exact inverse.
//
//   botinfo --write OUT.bot [--from FILE] [--force] [SETTING=VALUE]...
//
// The record starts cleared, or as FILE gives it: a bot file, read by the viewer's reader,
// or a JSON object as botinfo --json prints it (the input is JSON when its first character
// that is not white space is "{" or "["); "-" reads it from standard input. The settings
// (settings.h) then change it, in order. A record that no bot file gives is refused. OUT "-"
// writes to standard output; an existing OUT, the FILE of --from included, is replaced only
// with --force, and then only once the whole new file is written beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kolvane_version.h"

namespace botinfo {

// What the first line of every bot file --write writes says, after "// ". The browser
// page's files say the same, so that they are byte for byte botinfo's.
inline constexpr std::string_view kWriteMadeBy = "made by botinfo --write, kolvane " KOLVANE_VERSION;

// Exit statuses of --write.
constexpr int kWriteOk = 0;
constexpr int kWriteCannotRead = 1;   // the --from FILE could not be opened or read
constexpr int kWriteUsage = 2;        // wrong usage, a bad setting or JSON, a record no file gives
constexpr int kWriteCannotWrite = 3;  // OUT could not be written

// The usage line and what --help says of --write, its settings included.
std::string WriteHelp();

// Runs botinfo with the command-line arguments args (without the program's name), one of
// which is "--write", and returns the exit status. Messages go to standard error.
int WriteCommand(const std::vector<std::string>& args);

}  // namespace botinfo
