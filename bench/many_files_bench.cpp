// How fast botinfo reads a collection of small bot files in one run, next to cat reading
// the same files into one file, and how much memory it takes. Prints figures; it checks no
// target itself.
//
//   many_files_bench BOTINFO [--files N] [--runs N]
//
// Makes, in a fresh folder under $TMPDIR (default /tmp), N small bot files (default 10,000):
// a few hundred bytes each, one in a thousand padded with comment lines to 64 KiB, and the
// NUL-separated list of their names. Then runs, in turn and N times each (default 5), with
// the files in the page cache: `cat FILE... > out`, `botinfo --json --files-from LIST -0`
// and `botinfo --check --files-from LIST -0`, and prints the medians and botinfo's ratios
// to cat, with botinfo's peak memory (the child's maximum resident set), for the whole
// collection and for a tenth of it: memory must not grow with the number of files. The
// folder is removed at the end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_run.h"

namespace fs = std::filesystem;

namespace {

using bench::Fail;
using bench::Median;
using bench::Run;
using bench::Spawn;
using bench::SpawnOptions;

// Bot file number i: a name, colours, a skill and a QW skin, some hundred bytes in CR LF
// lines; every thousandth one padded with comment lines to 64 KiB.
std::string BotFile(int i) {
    std::string text = "// bot " + std::to_string(i) + " of a collection\r\nwait;name=\r\n";
    const std::string name = "Bot" + std::to_string(i);
    for (char c : name) text += "wait;impulse " + std::to_string(int(c)) + "\r\n";
    text += "wait;impulse_0\r\nwait;shirt=\r\nwait;impulse " + std::to_string(i % 14) +
            "\r\nwait;pants=\r\nwait;rand\r\nwait;skill=\r\nwait;impulse " + std::to_string(i % 201) +
            "\r\nwait;qwskin=\r\nwait;impulse 98\r\nwait;impulse 97\r\nwait;impulse_0\r\n";
    if (i % 1000 == 999)
        while (text.size() < 64 * 1024 - 40) text += "// a comment line that the reader passes over\r\n";
    return text + "wait;addbot\r\n";
}

struct Collection {
    std::vector<std::string> names;
    fs::path list;
    std::uintmax_t bytes = 0;
};

Collection Make(const fs::path& dir, int files, const char* listName) {
    Collection c;
    c.list = dir / listName;
    std::ofstream list(c.list, std::ios::binary);
    for (int i = 0; i < files; ++i) {
        const std::string name = "bot" + std::to_string(i) + ".bot";
        if (!fs::exists(dir / name)) {
            std::ofstream bot(dir / name, std::ios::binary);
            bot << BotFile(i);
            bot.close();
            if (!bot) Fail("cannot write " + (dir / name).string() + " (disk full?)");
        }
        c.bytes += fs::file_size(dir / name);
        c.names.push_back(name);
        list << name << '\0';
    }
    list.close();
    if (!list) Fail("cannot write " + c.list.string() + " (disk full?)");
    return c;
}

void Bench(const fs::path& dir, const Collection& c, const std::string& botinfo, int runs) {
    std::vector<std::string> cat = {"cat"};
    cat.insert(cat.end(), c.names.begin(), c.names.end());
    const std::vector<std::string> json = {botinfo, "--json", "--files-from", c.list.string(), "-0"};
    const std::vector<std::string> check = {botinfo, "--check", "--files-from", c.list.string(), "-0"};
    const SpawnOptions in{&dir};
    Spawn(cat, dir / "cat.out", in);  // the files into the page cache
    std::vector<double> catTimes, jsonTimes, checkTimes;
    long jsonPeak = 0, checkPeak = 0;
    for (int i = 0; i < runs; ++i) {
        const Run a = Spawn(cat, dir / "cat.out", in);
        if (a.status != 0) Fail("cat failed");
        catTimes.push_back(a.seconds);
        const Run j = Spawn(json, dir / "json.out", in);
        if (j.status != 0) Fail("botinfo --json failed");
        jsonTimes.push_back(j.seconds);
        jsonPeak = std::max(jsonPeak, j.peakKiB);
        // A warning (status 1) would be no failure of the run.
        const Run k = Spawn(check, dir / "check.out", in);
        if (k.status != 0 && k.status != 1) Fail("botinfo --check failed");
        checkTimes.push_back(k.seconds);
        checkPeak = std::max(checkPeak, k.peakKiB);
    }
    const double a = Median(catTimes), j = Median(jsonTimes), k = Median(checkTimes);
    std::printf("%zu files, %.1f MiB\n", c.names.size(), double(c.bytes) / (1024 * 1024));
    std::printf("  cat FILE... > out           %7.3f s\n", a);
    std::printf("  botinfo --json --files-from %7.3f s  peak memory %.1f MiB\n", j, jsonPeak / 1024.0);
    std::printf("  botinfo --check --files-from%7.3f s  peak memory %.1f MiB\n", k, checkPeak / 1024.0);
    std::printf("  ratio --json/cat            %7.2f\n", j / a);
    std::printf("  ratio --check/cat           %7.2f\n", k / a);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: many_files_bench BOTINFO [--files N] [--runs N]\n");
        return 2;
    }
    const std::string botinfo = fs::absolute(argv[1]).string();
    int files = 10000, runs = 5;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--files") == 0) files = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
        else files = 0;
    }
    if (files < 10 || runs <= 0) {
        std::fprintf(stderr, "many_files_bench: --files takes a number from 10, --runs a positive one\n");
        return 2;
    }
    return bench::InFreshFolder("many_files_bench", [&](const fs::path& dir) {
        double load[3] = {};
        getloadavg(load, 3);
        std::printf("%d runs each, medians; load average %.2f %.2f %.2f; files in %s\n", runs, load[0], load[1],
                    load[2], dir.c_str());
        Bench(dir, Make(dir, files / 10, "tenth.list"), botinfo, runs);
        Bench(dir, Make(dir, files, "all.list"), botinfo, runs);
    });
}
