// botinfo --write: a bot file from settings, written as the reader's exact inverse.
//
//   botinfo --write OUT.bot [--from FILE] [--from-kind KIND] [--force] [SETTING=VALUE]...
//
// The record starts cleared, or as FILE gives it: a bot file, read by the viewer's reader,
// or a JSON object as botinfo --json prints it. Unless --from-kind says which, the input is
// JSON when its first character that is not white space is "{" or "[" (after a UTF-8
// byte-order mark; in UTF-16 with its byte-order mark, either byte order, the JSON is read
// as such). "-" reads it from standard input. The settings (settings.h) then change it, in
// order. A record that no bot file gives is refused. OUT "-" writes to standard output; any
// other OUT is written as replace_file.h says, an existing file (the FILE of --from
// included) replaced only with --force.
#pragma once

#include <string_view>

#include "kolvane_version.h"
#include "options.h"

namespace botinfo {

// What the first line of every bot file --write writes says, after "// ". The browser
// page's files say the same, so that they are byte for byte botinfo's.
inline constexpr std::string_view kWriteMadeBy = "made by botinfo --write, kolvane " KOLVANE_VERSION;

// Runs the --write command and returns its exit status (exit_status.h). Messages go to
// standard error.
int WriteCommand(const Command& command);

}  // namespace botinfo
