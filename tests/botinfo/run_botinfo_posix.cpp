#include "botinfo/run_botinfo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

extern char** environ;

namespace botinfo_test {
namespace {

constexpr int kLimitMs = 60 * 1000;

// Waits for the child pid to end; one still running after kLimitMs is killed, so that a
// botinfo that hangs fails its test rather than the whole run. False then, or when it
// cannot be waited for.
bool WaitAtMost(pid_t pid, int& status) {
    // The system call itself: the header of glibc 2.36 declares pidfd_open without C linkage.
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        int ready;
        while ((ready = ::poll(&p, 1, kLimitMs)) < 0 && errno == EINTR) {
        }
        ::close(fd);
        if (ready == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
    }
    return ::waitpid(pid, &status, 0) == pid;
}

}  // namespace

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The output streams go to files, as a script's redirections send them.
Outcome RunBotinfo(const std::vector<std::string>& args, const char* stdoutTo) {
    return RunBotinfo(args, RunOptions{.stdoutTo = stdoutTo});
}

Outcome RunBotinfo(const std::vector<std::string>& args, const RunOptions& options) {
    static int runs = 0;
    const std::string stem =
        testing::TempDir() + "botinfo_" + std::to_string(::getpid()) + "_" + std::to_string(++runs);
    const std::string outPath = options.stdoutTo ? options.stdoutTo : stem + ".out", errPath = stem + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, options.stdinFrom ? options.stdinFrom : "/dev/null",
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<char*> argv{const_cast<char*>(BOTINFO_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    for (const std::string& e : options.environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    Outcome outcome;
    pid_t pid;
    const mode_t oldMask = options.umask >= 0 ? ::umask(mode_t(options.umask)) : 0;
    int spawned = posix_spawn(&pid, BOTINFO_PATH, &actions, nullptr, argv.data(), env.data());
    if (options.umask >= 0) ::umask(oldMask);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;
    int status = 0;
    if (WaitAtMost(pid, status)) {
        if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    }
    if (!options.stdoutTo) {
        outcome.out = Slurp(outPath);
        std::remove(outPath.c_str());
    }
    outcome.err = Slurp(errPath);
    std::remove(errPath.c_str());
    return outcome;
}

}  // namespace botinfo_test
