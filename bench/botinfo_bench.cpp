// How fast botinfo reads a big bot file, next to the floor of reading the same file, grep
// counting the wait lines and wc counting the lines, and how much memory it takes. Prints
// figures; it checks no target itself.
//
//   botinfo_bench BOTINFO [--size MIB] [--runs N]
//   botinfo_bench --floor FILE
//
// Makes, in a fresh folder under $TMPDIR (default /tmp), a bot-like file of SIZE MiB
// (default 1024): mostly comment lines, every third line a wait line, CR LF line ends.
// Then runs `botinfo --json FILE`, the same on two cores only, the floor, `grep -c '^wait;'
// FILE` and `wc -l FILE` in turn, N times each (default 5), with the file already in the
// page cache, and prints the median times, botinfo's ratios to the others and its peak
// memory (the child's maximum resident set). botinfo reads a big file in pieces on as many
// cores as it may run on, up to a few; a CI machine may have only two. The floor is this
// program again with --floor: it opens the file as the reader does and reads it with the
// reader's own reads into the reader's own chunk, on one thread, and adds up every byte,
// nothing else. wc -l, which only counts line ends, is the yardstick users know, but its
// speed depends on the machine's wc. The same again for a file of the same size whose lines
// end in LF alone, which the reader sees as one single line, and for one of wait lines
// only, as the lines of a bot file are. The folder is removed at the end.
#include <fcntl.h>
#include <sched.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "bot/bot_format.h"
#include "bot/bot_reader.h"
#include "bot/byte_source.h"
#include "bench_run.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

using bench::Fail;
using bench::Median;
using bench::Run;

// The cores this program may run on.
cpu_set_t OwnCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) Fail("cannot tell which cores this program runs on");
    return cores;
}

// The first count of them.
cpu_set_t FirstCores(int count) {
    const cpu_set_t all = OwnCores();
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&first) < count; ++cpu)
        if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &first);
    return first;
}

// Runs argv as Spawn does, keeping what it printed; with cores, on those alone.
Run Spawn(const std::vector<std::string>& argv, const fs::path& outFile, const cpu_set_t* cores = nullptr) {
    return bench::Spawn(argv, outFile, {.cores = cores, .keepOutput = true});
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

// Every byte added up, 64 at a time, with SSE2 or, where the processor has it, AVX2 (as the
// reader chooses): the least a reader can do with the bytes it reads.
std::uint64_t SumOfBytes(const char* bytes, std::size_t n);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) std::uint64_t SumOfBytesAvx2(const char* bytes, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    __m256i a = _mm256_setzero_si256(), b = _mm256_setzero_si256();
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        a = _mm256_add_epi64(a, _mm256_sad_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), zero));
        b = _mm256_add_epi64(b, _mm256_sad_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32)), zero));
    }
    a = _mm256_add_epi64(a, b);
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
    std::uint64_t sum = static_cast<std::uint64_t>(_mm_cvtsi128_si64(half)) +
                        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
    for (; i < n; ++i) sum += p[i];
    return sum;
}
#define KOLVANE_BENCH_AVX2 1
#endif

std::uint64_t SumOfBytes(const char* bytes, std::size_t n) {
#if KOLVANE_BENCH_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return SumOfBytesAvx2(bytes, n);
#endif
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::uint64_t sum = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i a[4] = {};
    const __m128i zero = _mm_setzero_si128();
    for (; i + 64 <= n; i += 64)
        for (int k = 0; k < 4; ++k)
            a[k] = _mm_add_epi64(a[k], _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k)), zero));
    const __m128i all = _mm_add_epi64(_mm_add_epi64(a[0], a[1]), _mm_add_epi64(a[2], a[3]));
    sum = static_cast<std::uint64_t>(_mm_cvtsi128_si64(all)) +
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(all, all)));
#endif
    for (; i < n; ++i) sum += p[i];
    return sum;
}

// The floor: the file opened as the reader opens it and read through the reader's own
// source into its own chunk, every byte added up. Prints the sum, which the bench checks.
int Floor(const char* path) {
    std::unique_ptr<mdlBot::ByteSource> source = mdlBot::OpenNamedSource(path);
    if (!source) {
        std::fprintf(stderr, "botinfo_bench: cannot open %s\n", path);
        return 1;
    }
    const std::unique_ptr<char[]> chunk(new char[mdlBot::kReadChunk]);
    std::uint64_t sum = 0;
    while (const std::size_t n = source->Read(chunk.get(), mdlBot::kReadChunk)) sum += SumOfBytes(chunk.get(), n);
    std::printf("%llu\n", static_cast<unsigned long long>(sum));
    return 0;
}

// What a made file holds, for checking the programs' answers.
struct Made {
    long waitLines = 0;
    std::uint64_t byteSum = 0;
};

// Writes whole blocks up to at least sizeMiB. The block is gone again before any program is
// timed.
Made WriteFile(const fs::path& path, const char* lineEnd, bool comments, std::size_t sizeMiB) {
    long blockWaitLines = 0;
    const std::string block = BotLikeBlock(lineEnd, comments, blockWaitLines);
    const std::uint64_t blockSum = SumOfBytes(block.data(), block.size());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) Fail("cannot write " + path.string());
    Made made;
    for (std::size_t written = 0; written < sizeMiB * kMiB; written += block.size()) {
        if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
            Fail("cannot write " + path.string() + " (disk full?)");
        made.waitLines += blockWaitLines;
        made.byteSum += blockSum;
    }
    fsync(fd);  // so that no write-back runs during the timed runs
    close(fd);
    return made;
}

// Reads the file once, so that the timed runs find it in the page cache.
void Warm(const fs::path& path) {
    int fd = open(path.c_str(), O_RDONLY);
    std::vector<char> buf(kMiB);
    while (fd >= 0 && read(fd, buf.data(), buf.size()) > 0) {}
    if (fd >= 0) close(fd);
}

// The programs this bench runs: botinfo and the bench itself, for the floor.
struct Programs {
    std::string botinfo;
    std::string self;
};

void Bench(const char* title, const fs::path& file, const Made& made, long lines, const Programs& programs,
           int runs, const fs::path& dir) {
    Warm(file);
    const long waitLines = made.waitLines;
    const cpu_set_t twoCores = FirstCores(2);
    std::vector<double> botinfoTimes, twoCoreTimes, floorTimes, grepTimes, wcTimes;
    long peakKiB = 0, twoCorePeakKiB = 0, floorPeakKiB = 0;
    for (int i = 0; i < runs; ++i) {
        Run b = Spawn({programs.botinfo, "--json", file.string()}, dir / "botinfo.out");
        if (b.status != 0 || b.out.empty() || b.out[0] != '{') Fail("botinfo failed on " + file.string());
        botinfoTimes.push_back(b.seconds);
        peakKiB = std::max(peakKiB, b.peakKiB);

        Run two = Spawn({programs.botinfo, "--json", file.string()}, dir / "botinfo.out", &twoCores);
        if (two.status != 0 || two.out != b.out) Fail("botinfo on two cores said otherwise on " + file.string());
        twoCoreTimes.push_back(two.seconds);
        twoCorePeakKiB = std::max(twoCorePeakKiB, two.peakKiB);

        Run f = Spawn({programs.self, "--floor", file.string()}, dir / "floor.out");
        if (f.status != 0 || std::strtoull(f.out.c_str(), nullptr, 10) != made.byteSum)
            Fail("the floor added up " + f.out + " for bytes that add up to " + std::to_string(made.byteSum));
        floorTimes.push_back(f.seconds);
        floorPeakKiB = std::max(floorPeakKiB, f.peakKiB);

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
    double b = Median(botinfoTimes), two = Median(twoCoreTimes), f = Median(floorTimes),
           g = Median(grepTimes), w = Median(wcTimes);
    double mib = static_cast<double>(fs::file_size(file)) / kMiB;
    std::printf("%s: %.0f MiB\n", title, mib);
    std::printf("  botinfo --json      %7.3f s  (%.1f GiB/s)  peak memory %.1f MiB\n", b,
                mib / 1024 / b, peakKiB / 1024.0);
    std::printf("  the same, 2 cores   %7.3f s  (%.1f GiB/s)  peak memory %.1f MiB\n", two,
                mib / 1024 / two, twoCorePeakKiB / 1024.0);
    std::printf("  floor (read, added) %7.3f s  (%.1f GiB/s)  peak memory %.1f MiB\n", f,
                mib / 1024 / f, floorPeakKiB / 1024.0);
    std::printf("  grep -c '^wait;'    %7.3f s  (%.1f GiB/s)\n", g, mib / 1024 / g);
    std::printf("  wc -l               %7.3f s  (%.1f GiB/s)\n", w, mib / 1024 / w);
    std::printf("  ratio botinfo/floor %7.2f  (on 2 cores %.2f)\n", b / f, two / f);
    std::printf("  ratio botinfo/grep  %7.2f\n", b / g);
    std::printf("  ratio botinfo/wc    %7.2f\n", b / w);
    std::fflush(stdout);
}

// Makes the three files in dir one after the other and times the programs on them.
void BenchAll(const fs::path& dir, const Programs& programs, std::size_t sizeMiB, int runs) {
    struct statvfs disk{};
    if (statvfs(dir.c_str(), &disk) == 0 &&
        static_cast<double>(disk.f_bavail) * disk.f_frsize < (sizeMiB + 64) * double(kMiB))
        Fail("not enough free space in " + dir.parent_path().string() + " for a " +
             std::to_string(sizeMiB) + " MiB file");

    const cpu_set_t cores = OwnCores();
    std::printf("%d runs each, medians; files in %s; %d cores\n", runs, dir.c_str(), CPU_COUNT(&cores));
    const Run idle = Spawn({"true"}, dir / "true.out");
    std::printf("(a program that does nothing peaks at %.1f MiB here)\n", idle.peakKiB / 1024.0);

    const fs::path crlf = dir / "bot_like.bot";
    Made made = WriteFile(crlf, "\r\n", true, sizeMiB);
    Bench("CR LF bot-like file, a third wait lines", crlf, made, 3 * made.waitLines, programs, runs, dir);
    fs::remove(crlf);

    const fs::path lf = dir / "lf_only.bot";
    made = WriteFile(lf, "\n", true, sizeMiB);
    Bench("LF-only file (one single line to the reader)", lf, made, 3 * made.waitLines, programs, runs, dir);
    fs::remove(lf);

    const fs::path dense = dir / "wait_lines.bot";
    made = WriteFile(dense, "\r\n", false, sizeMiB);
    Bench("CR LF file of wait lines only (a bot file's lines)", dense, made, made.waitLines, programs, runs, dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) return Floor(argv[2]);
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: botinfo_bench BOTINFO [--size MIB] [--runs N]\n"
                             "       botinfo_bench --floor FILE\n");
        return 2;
    }
    const Programs programs{fs::absolute(argv[1]).string(), fs::read_symlink("/proc/self/exe").string()};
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

    return bench::InFreshFolder("botinfo_bench", [&](const fs::path& dir) { BenchAll(dir, programs, sizeMiB, runs); });
}
