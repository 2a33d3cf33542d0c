// botinfo's output: UTF-8 text on standard output and standard error, on every system.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace botinfo {

// Call once before any output. On Windows it puts both streams in binary mode, so that a
// file or a pipe gets the very bytes botinfo gives on Linux: UTF-8, lines ending in LF.
void SetUpOutput();

// Writes text to stream, stdout or stderr, always as valid UTF-8: each maximal ill-formed
// subpart of it (a file name's bytes, say) as U+FFFD. Standard output is gathered and
// written in large pieces; standard error at once, after what standard output holds. A
// stream that takes no more for now (a non-blocking pipe) is waited for. A Windows console
// gets the text as wide text through WriteConsoleW, so every character shows whatever code
// page the console uses, and the console is left as it was.
void Print(std::FILE* stream, std::string_view text);

// The bytes as they are, to standard output: a bot file or a picture.
void PrintBytes(std::string_view bytes);

// Whether everything printed to standard output has reached it: writes what is gathered
// and looks at what the system answered. False, with the reason (possibly empty) in
// reason, when some of it was lost: a full disk or a closed pipe is no success.
bool StdoutReached(std::string& reason);

}  // namespace botinfo
