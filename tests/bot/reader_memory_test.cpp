// The reader's heap stays small whatever the length of a line or of the file: it streams
// through its two fixed buffers and passes over what it does not keep, and read in pieces
// side by side, through a few of them per thread. The program counts every byte it takes
// through operator new, so it is a test program of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "bot/fast_pass.h"

namespace {

// Counted from every thread that reads.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block carries its size in front of it, so that delete knows what it gives back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* CountedNew(std::size_t size) {
    void* raw = std::malloc(size + kHeader);
    if (!raw) throw std::bad_alloc();
    *static_cast<std::size_t*>(raw) = size;
    const std::size_t live = liveBytes += size;
    std::size_t peak = peakBytes;
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(raw) + kHeader;
}

void CountedDelete(void* p) noexcept {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    liveBytes -= *static_cast<std::size_t*>(raw);
    std::free(raw);
}

}  // namespace

void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return CountedNew(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return CountedNew(size); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
void operator delete(void* p, std::size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedDelete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedDelete(p); }

namespace {

using mdlBot::BotRecord;

constexpr std::size_t kMiB = 1024 * 1024;

// A file made on the fly: head, then filler bytes of a repeated pattern, then tail. Nothing
// of it is stored beyond one chunk's worth of the pattern. Read on from its start, or at
// offsets, as a plain file is read in pieces.
struct GeneratedSource : mdlBot::ByteSource, mdlBot::OffsetReader {
    GeneratedSource(std::string_view head, std::string_view pattern, std::size_t fillerBytes,
                    std::string_view tail)
        : head(head), tail(tail), patternLength(pattern.size()), fillerLeft(fillerBytes),
          allHead(head), fillerBytes(fillerBytes), allTail(tail) {
        while (block.size() < mdlBot::kReadChunk + patternLength) block += pattern;
    }

    std::size_t ReadAt(std::uint64_t offset, char* buf, std::size_t size, int&) override {
        std::size_t at = static_cast<std::size_t>(offset);
        if (at < allHead.size()) return Copy(allHead.substr(at), buf, size);
        at -= allHead.size();
        if (at < fillerBytes) {
            const std::size_t n = std::min({size, fillerBytes - at, mdlBot::kReadChunk});
            std::memcpy(buf, block.data() + at % patternLength, n);
            return n;
        }
        at -= fillerBytes;
        return at < allTail.size() ? Copy(allTail.substr(at), buf, size) : 0;
    }
    std::uint64_t SizeWhenOpened() const override { return allHead.size() + fillerBytes + allTail.size(); }
    OffsetReader* AtOffsets() override { return this; }

    static std::size_t Copy(std::string_view text, char* buf, std::size_t size) {
        const std::size_t n = std::min(size, text.size());
        std::memcpy(buf, text.data(), n);
        return n;
    }

    std::size_t Read(char* buf, std::size_t size) override {
        if (!head.empty()) return Take(head, buf, size);
        if (fillerLeft > 0) {
            std::size_t n = std::min({size, fillerLeft, mdlBot::kReadChunk});
            std::memcpy(buf, block.data() + fillerDone % patternLength, n);
            fillerDone += n;
            fillerLeft -= n;
            return n;
        }
        return Take(tail, buf, size);
    }

    static std::size_t Take(std::string_view& text, char* buf, std::size_t size) {
        std::size_t n = std::min(size, text.size());
        std::memcpy(buf, text.data(), n);
        text.remove_prefix(n);
        return n;
    }

    std::string_view head, tail;
    std::string block;
    std::size_t patternLength;
    std::size_t fillerLeft;
    std::size_t fillerDone = 0;
    const std::string_view allHead;
    const std::size_t fillerBytes;
    const std::string_view allTail;
};

// Hands the generator to the file without giving it away, so that all the file takes and
// gives back lies within the measurement.
struct BorrowedSource : mdlBot::ByteSource {
    explicit BorrowedSource(GeneratedSource& s) : source(s) {}
    std::size_t Read(char* buf, std::size_t size) override { return source.Read(buf, size); }
    mdlBot::OffsetReader* AtOffsets() override { return &source; }
    GeneratedSource& source;
};

struct MemoryCase {
    const char* name;
    std::string_view head;
    std::string_view pattern;
    std::size_t fillerBytes;
    std::string_view tail;
    void (*expect)(BotRecord&);
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

const MemoryCase kMemoryCases[] = {
    // One line of 512 MiB between a value and the next keyword: the value is read by its
    // beginning and the lines after the long one are read as usual.
    {"long_line_after_a_value", "wait;shirt=\r\nwait;impulse 4 ", "x", 512 * kMiB,
     "\r\nwait;pants=\r\nwait;impulse 6\r\n\r\n",
     [](BotRecord& b) { b.Shirt = 4; b.Pants = 6; }},
    // A number text of 256 MiB digits: too long, no value; the working value (0) is stored.
    {"long_number_text", "wait;skill=\r\nwait;impulse ", "7", 256 * kMiB, "\r\n\r\n",
     [](BotRecord& b) { b.Skill = 0; b.SkillSet = mdlBot::kTrue; }},
    // 512 MiB of lines ended by a line feed alone: one single line, the last of the file,
    // without a line break.
    {"lf_only_lines", "wait;qwskin=\n", "wait;impulse 65\n", 512 * kMiB, "",
     [](BotRecord& b) { b.QWSkinSet = mdlBot::kTrue; }},
    // 256 MiB of the shortest wait lines there are: the most a piece can hold.
    {"shortest_wait_lines", "wait;pants=\r", "wait;\r", 256 * kMiB, "wait;impulse 3\r\n",
     [](BotRecord& b) { b.Pants = 0; }},
};

class ReaderMemoryTest : public testing::TestWithParam<MemoryCase> {};

// Reads the case's file from start to end, or in pieces of 512 KiB on four threads, and
// gives the most heap that took; checks the record, and that all it took is given back.
std::size_t PeakHeap(const MemoryCase& c, bool inPieces) {
    GeneratedSource source(c.head, c.pattern, c.fillerBytes, c.tail);
    BotRecord bot;
    BotRecord expected;
    c.expect(expected);

    const std::size_t before = liveBytes;
    peakBytes = before;
    {
        mdlBot::BotFile file(std::make_unique<BorrowedSource>(source));
        if (inPieces) mdlBot::ReadInPiecesWith(mdlBot::BestLineSearch(), bot, file, {512 * 1024, 3});
        else mdlBot::ReadBotStream(bot, file);
    }
    const std::size_t used = peakBytes - before;

    EXPECT_EQ(bot, expected);
    if (!inPieces) {
        EXPECT_EQ(source.fillerLeft, 0u);  // the reader went through the whole file
    }
    EXPECT_EQ(liveBytes, before);  // everything the reader took is given back
    testing::Test::RecordProperty("PeakHeapBytes", std::to_string(used));
    return used;
}

TEST_P(ReaderMemoryTest, HeapStaysSmall) {
    const std::size_t used = PeakHeap(GetParam(), false);
    const std::size_t fixedBuffers = mdlBot::kReadChunk + mdlBot::kMaxKeptLine;
    const std::size_t beyond = used > fixedBuffers ? used - fixedBuffers : 0;
    EXPECT_LE(beyond, 256 * 1024u) << "peak heap " << used << " bytes";
}

// In pieces: for each thread its buffers and a list of the wait lines of its piece, and the
// lists of the pieces scanned ahead, a few per thread; at most one wait line for every 6
// bytes of a piece, 4 bytes each.
TEST_P(ReaderMemoryTest, HeapStaysSmallInPieces) {
    const std::size_t used = PeakHeap(GetParam(), true);
    EXPECT_LE(used, 8 * kMiB) << "peak heap " << used << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderMemoryTest, testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
