// What the command-line benchmarks share: running a program and timing it, and a fresh
// folder for the files they make; the clock and the median of the timings come with it.
#pragma once

#include <sched.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "timing.h"

namespace bench {

// A failure of the benchmark itself, told by InFreshFolder.
[[noreturn]] void Fail(const std::string& what);

// One run of a program: wall time, peak memory, exit status and, when asked for, what it
// printed.
struct Run {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
    std::string out;
};

struct SpawnOptions {
    const std::filesystem::path* folder = nullptr;  // where the program runs; here if none
    const cpu_set_t* cores = nullptr;               // the cores it runs on; ours if none
    bool keepOutput = false;                        // Run::out read back from outFile
};

// Runs argv with standard output to outFile and waits for it. Fails when it cannot start.
Run Spawn(const std::vector<std::string>& argv, const std::filesystem::path& outFile, const SpawnOptions& options = {});

// Runs body in a fresh folder $TMPDIR/PROGRAM.XXXXXX (default /tmp), removed afterwards,
// and gives the program's exit status: 1, with the reason on standard error, when the
// folder cannot be made or body fails.
int InFreshFolder(const char* program, const std::function<void(const std::filesystem::path&)>& body);

}  // namespace bench
