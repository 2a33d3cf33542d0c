// The program's argument text, taken from the raw process command line.
#pragma once

#include <string_view>

namespace mdlCommon {

// What follows the program's own name on a command line and the blanks and tabs after it:
// one text, never split, its double quotes kept. The name ends as the C runtime ends argv[0]:
// at the first blank or tab outside double quotes, a double quote switching "inside" on and
// off ("C:\My Bots\kolvane.exe" x gives x). The result lies within commandLine.
std::wstring_view ArgumentText(std::wstring_view commandLine);

}  // namespace mdlCommon
