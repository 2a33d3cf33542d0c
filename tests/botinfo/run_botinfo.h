// Runs botinfo as a script does: its arguments in; its standard output, standard error and
// exit status out. Natively it runs the Linux botinfo; in the Windows build botinfo.exe,
// given a command line that hands it exactly these arguments.
#pragma once

#include <string>
#include <vector>

namespace botinfo_test {

struct Outcome {
    int status = -1;  // -1: it did not run, or did not end by itself within 60 s
    std::string out, err;
};

// args are UTF-8. stdoutTo, when given, is where standard output goes instead of a file
// that is read back (such as /dev/full); out is then empty.
Outcome RunBotinfo(const std::vector<std::string>& args, const char* stdoutTo = nullptr);

// The bytes of a file; empty when it cannot be read. path is UTF-8.
std::string Slurp(const std::string& path);

}  // namespace botinfo_test
