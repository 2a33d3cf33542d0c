#include "bench_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bench {

void Fail(const std::string& what) { throw std::runtime_error(what); }

// fork and exec rather than posix_spawn: a child made by vfork shares this program's
// memory until it execs, and its peak resident set would then count ours.
Run Spawn(const std::vector<std::string>& argv, const fs::path& outFile, const SpawnOptions& options) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) Fail("cannot write " + outFile.string());

    Run run;
    const double start = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (options.cores && sched_setaffinity(0, sizeof *options.cores, options.cores) != 0) _exit(126);
        if (options.folder && chdir(options.folder->c_str()) != 0) _exit(126);
        dup2(out, 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out);
    if (pid < 0) Fail("cannot start " + argv[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) Fail("lost " + argv[0]);
    run.seconds = Now() - start;
    run.peakKiB = usage.ru_maxrss;  // KiB on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (run.status >= 126) Fail("cannot start " + argv[0]);

    if (options.keepOutput) {
        std::FILE* f = std::fopen(outFile.c_str(), "rb");
        char buf[4096];
        for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) run.out.append(buf, n);
        if (f) std::fclose(f);
    }
    return run;
}

int InFreshFolder(const char* program, const std::function<void(const fs::path&)>& body) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + program + ".XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s: cannot make a folder %s\n", program, pattern.c_str());
        return 1;
    }
    const fs::path dir = pattern;
    int status = 0;
    try {
        body(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        status = 1;
    }
    fs::remove_all(dir);
    return status;
}

}  // namespace bench
