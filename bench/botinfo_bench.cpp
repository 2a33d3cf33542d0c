// How fast botinfo reads a big bot file, next to grep counting the wait lines and wc counting
// the lines of the same file, and how much memory it takes. Prints figures; it checks no
// target itself.
//
//   botinfo_bench BOTINFO [--size MIB] [--runs N]
//
// Makes, in a fresh folder under $TMPDIR (default /tmp), a bot-like file of SIZE MiB
// (default 1024): mostly comment lines, every third line a wait line, CR LF line ends.
// Then runs `botinfo --json FILE`, `grep -c '^wait;' FILE` and `wc -l FILE` in turn, N times
// each (default 5), with the file already in the page cache, and prints the median times,
// botinfo's ratios to the other two and its peak memory (the child's maximum resident set).
// wc -l, which only counts line ends, is what reading at memory speed looks like. The same
// again for a file of the same size whose lines end in LF alone, which the reader sees as
// one single line, and for one of wait lines only, as the lines of a bot file are. The
// folder is removed at the end.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// One run of a program: wall time, peak memory, exit status and what it printed.
struct Run {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
    std::string out;
};

// fork and exec rather than posix_spawn: a child made by vfork shares this program's
// memory until it execs, and its peak resident set would then count ours.
Run Spawn(const std::vector<std::string>& argv, const fs::path& outFile) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) Fail("cannot write " + outFile.string());

    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(out);
    if (pid < 0) Fail("cannot start " + argv[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) Fail("lost " + argv[0]);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;  // KiB on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (run.status == 127) Fail("cannot start " + argv[0]);

    std::FILE* f = std::fopen(outFile.c_str(), "rb");
    char buf[4096];
    for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) run.out.append(buf, n);
    if (f) std::fclose(f);
    return run;
}

// A block of whole lines: cycles of two comment lines and one wait line (or wait lines
// alone), the wait lines going through a bot's settings (no "wait;addbot", so the reader
// reads to the end).
std::string BotLikeBlock(const char* lineEnd, bool comments, long& waitLines) {
    static const char* const kWaitLines[] = {
        "wait;name=",       "wait;impulse 66",  "wait;impulse 111", "wait;impulse 108",
        "wait;impulse 116", "wait;impulse_0",   "wait;shirt=",      "wait;impulse 4",
        "wait;pants=",      "wait;rand",        "wait;teamshirt=",  "wait;impulse 20",
        "wait;skill=",      "wait;impulse 150", "wait;skin=",       "wait;impulse -7",
        "wait;qwskin=",     "wait;impulse 98",  "wait;impulse 97",  "wait;impulse 115",
        "wait;impulse 101", "wait;impulse_0",
    };
    std::string block;
    waitLines = 0;
    while (block.size() < kMiB) {
        for (const char* w : kWaitLines) {
            if (comments) {
                block += "// a comment line that the reader passes over";
                block += lineEnd;
                block += "// bot 1: Bolt";
                block += lineEnd;
            }
            block += w;
            block += lineEnd;
            ++waitLines;
        }
    }
    return block;
}

// Writes whole blocks up to at least sizeMiB and returns the number of wait lines. The
// block is gone again before any program is timed.
long WriteFile(const fs::path& path, const char* lineEnd, bool comments, std::size_t sizeMiB) {
    long blockWaitLines = 0;
    const std::string block = BotLikeBlock(lineEnd, comments, blockWaitLines);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) Fail("cannot write " + path.string());
    long waitLines = 0;
    for (std::size_t written = 0; written < sizeMiB * kMiB; written += block.size()) {
        if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
            Fail("cannot write " + path.string() + " (disk full?)");
        waitLines += blockWaitLines;
    }
    fsync(fd);  // so that no write-back runs during the timed runs
    close(fd);
    return waitLines;
}

// Reads the file once, so that the timed runs find it in the page cache.
void Warm(const fs::path& path) {
    int fd = open(path.c_str(), O_RDONLY);
    std::vector<char> buf(kMiB);
    while (fd >= 0 && read(fd, buf.data(), buf.size()) > 0) {}
    if (fd >= 0) close(fd);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Bench(const char* title, const fs::path& file, long waitLines, long lines, const std::string& botinfo,
           int runs, const fs::path& dir) {
    Warm(file);
    std::vector<double> botinfoTimes, grepTimes, wcTimes;
    long peakKiB = 0;
    for (int i = 0; i < runs; ++i) {
        Run b = Spawn({botinfo, "--json", file.string()}, dir / "botinfo.out");
        if (b.status != 0 || b.out.empty() || b.out[0] != '{') Fail("botinfo failed on " + file.string());
        botinfoTimes.push_back(b.seconds);
        peakKiB = std::max(peakKiB, b.peakKiB);

        Run g = Spawn({"grep", "-c", "^wait;", file.string()}, dir / "grep.out");
        if (g.status != 0 || std::atol(g.out.c_str()) != waitLines)
            Fail("grep counted " + g.out + " wait lines, expected " + std::to_string(waitLines));
        grepTimes.push_back(g.seconds);

        // Each line is ended by one line feed.
        Run w = Spawn({"wc", "-l", file.string()}, dir / "wc.out");
        if (w.status != 0 || std::atol(w.out.c_str()) != lines)
            Fail("wc counted " + w.out + " lines, expected " + std::to_string(lines));
        wcTimes.push_back(w.seconds);
    }
    double b = Median(botinfoTimes), g = Median(grepTimes), w = Median(wcTimes);
    double mib = static_cast<double>(fs::file_size(file)) / kMiB;
    std::printf("%s: %.0f MiB\n", title, mib);
    std::printf("  botinfo --json      %7.3f s  (%.1f GiB/s)  peak memory %.1f MiB\n", b,
                mib / 1024 / b, peakKiB / 1024.0);
    std::printf("  grep -c '^wait;'    %7.3f s  (%.1f GiB/s)\n", g, mib / 1024 / g);
    std::printf("  wc -l               %7.3f s  (%.1f GiB/s)\n", w, mib / 1024 / w);
    std::printf("  ratio botinfo/grep  %7.2f\n", b / g);
    std::printf("  ratio botinfo/wc    %7.2f\n", b / w);
    std::fflush(stdout);
}

// Makes the three files in dir one after the other and times the programs on them.
void BenchAll(const fs::path& dir, const std::string& botinfo, std::size_t sizeMiB, int runs) {
    struct statvfs disk{};
    if (statvfs(dir.c_str(), &disk) == 0 &&
        static_cast<double>(disk.f_bavail) * disk.f_frsize < (sizeMiB + 64) * double(kMiB))
        Fail("not enough free space in " + dir.parent_path().string() + " for a " +
             std::to_string(sizeMiB) + " MiB file");

    std::printf("%d runs each, medians; files in %s\n", runs, dir.c_str());
    const Run idle = Spawn({"true"}, dir / "true.out");
    std::printf("(a program that does nothing peaks at %.1f MiB here)\n", idle.peakKiB / 1024.0);

    const fs::path crlf = dir / "bot_like.bot";
    long waitLines = WriteFile(crlf, "\r\n", true, sizeMiB);
    Bench("CR LF bot-like file, a third wait lines", crlf, waitLines, 3 * waitLines, botinfo, runs, dir);
    fs::remove(crlf);

    const fs::path lf = dir / "lf_only.bot";
    waitLines = WriteFile(lf, "\n", true, sizeMiB);
    Bench("LF-only file (one single line to the reader)", lf, waitLines, 3 * waitLines, botinfo, runs, dir);
    fs::remove(lf);

    const fs::path dense = dir / "wait_lines.bot";
    waitLines = WriteFile(dense, "\r\n", false, sizeMiB);
    Bench("CR LF file of wait lines only (a bot file's lines)", dense, waitLines, waitLines, botinfo, runs, dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: botinfo_bench BOTINFO [--size MIB] [--runs N]\n");
        return 2;
    }
    std::string botinfo = fs::absolute(argv[1]).string();
    std::size_t sizeMiB = 1024;
    int runs = 5;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0) sizeMiB = std::strtoul(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
        else sizeMiB = 0;
    }
    if (sizeMiB == 0 || runs <= 0) {
        std::fprintf(stderr, "botinfo_bench: --size and --runs take a positive number\n");
        return 2;
    }

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/botinfo_bench.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "botinfo_bench: cannot make a folder %s\n", pattern.c_str());
        return 1;
    }
    const fs::path dir = pattern;
    int status = 0;
    try {
        BenchAll(dir, botinfo, sizeMiB, runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "botinfo_bench: %s\n", e.what());
        status = 1;
    }
    fs::remove_all(dir);
    return status;
}
