// botinfo --check on a named bot file.
#pragma once

#include <string>
#include <vector>

#include "check/check.h"

namespace botinfo {

// The findings for the bot file at path ("-": standard input), in the order of its lines,
// those for the file as a whole last. Spaces around the path are ignored, as the viewer
// ignores them. A file that cannot be opened, or read to its end, gives one error, with the
// reason.
std::vector<check::Finding> CheckBotFile(const std::string& path);

}  // namespace botinfo
