// Runs botinfo as a script does: its arguments in; its standard output, standard error and
// exit status out. Natively it runs the Linux botinfo; in the Windows build botinfo.exe,
// given a command line that hands it exactly these arguments.
#pragma once

#include <string>
#include <vector>

namespace botinfo_test {

struct Outcome {
    int status = -1;  // -1: it did not run, or did not end by itself within 60 s
    int signal = 0;   // the signal that ended it, where one did
    std::string out, err;
};

// args are UTF-8. stdoutTo, when given, is where standard output goes instead of a file
// that is read back (such as /dev/full); out is then empty.
Outcome RunBotinfo(const std::vector<std::string>& args, const char* stdoutTo = nullptr);

// The bytes of a file; empty when it cannot be read. path is UTF-8.
std::string Slurp(const std::string& path);

}  // namespace botinfo_test

#ifndef _WIN32
namespace botinfo_test {

// How a script may start botinfo beyond its arguments.
struct RunOptions {
    const char* stdoutTo = nullptr;  // as for RunBotinfo
    const char* stdinFrom = nullptr;  // a file for standard input instead of /dev/null
    std::vector<std::string> environment = {};  // NAME=VALUE, added to this process's
    int umask = -1;  // the umask botinfo starts with; -1: this process's
};

Outcome RunBotinfo(const std::vector<std::string>& args, const RunOptions& options);

}  // namespace botinfo_test
#endif
