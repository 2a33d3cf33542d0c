// botinfo's output: UTF-8 text on standard output and standard error, on every system.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace botinfo {

// Call once before any output. On Windows it puts both streams in binary mode, so that a
// file or a pipe gets the very bytes botinfo gives on Linux: UTF-8, lines ending in LF.
void SetUpOutput();

// Writes text (UTF-8) to stream, stdout or stderr: its bytes to a file or a pipe. A Windows
// console gets it as wide text through WriteConsoleW, so every character shows whatever
// code page the console uses, and the console is left as it was.
void Print(std::FILE* stream, std::string_view text);

// Whether everything printed to standard output has reached it: flushes it and looks at
// its error state and at the console's answers. False, with the reason (possibly empty) in
// reason, when some of it was lost: a full disk or a closed pipe is no success.
bool StdoutReached(std::string& reason);

}  // namespace botinfo
