// Taking the bot file's path out of the command line.
#pragma once

#include <string>

namespace mdlCommon {

// What lies strictly between the first two double quotes of text (possibly nothing), or
// text unchanged when it holds fewer than two. Text outside the quotes and any further
// quotes are dropped; nothing is trimmed.
std::string StripQuotes(const std::string& text);

}  // namespace mdlCommon
