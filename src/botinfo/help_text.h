// The layout of botinfo --help: a name in the left column, its text wrapped beside it.
#pragma once

#include <string>
#include <string_view>

namespace botinfo {

// One entry of the help: "  " and left, then text from the column on, wrapped at the width
// with its words kept whole; when left reaches the column, text begins one blank after it.
std::string HelpEntry(std::string_view left, std::string_view text);

}  // namespace botinfo
