// A big file read in pieces side by side gives the record, and the read error, that the
// small pass gives reading it from start to end: wherever the pieces cut its lines, however
// many threads scan them, and also when its reads fail or fall short.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "bot/fast_pass.h"
#include "bot/reader_cases.h"

using mdlBot::BotRecord;

namespace {

// Bytes in memory read at offsets, as botinfo reads a plain file, with faults on demand.
class MemoryFile final : public mdlBot::ByteSource, public mdlBot::OffsetReader {
public:
    explicit MemoryFile(std::string_view text) : text_(text) {}

    // Reads give at most this many bytes.
    MemoryFile& ShortReads(std::size_t most) {
        most_ = most;
        return *this;
    }
    // A read that would reach offset at gives the bytes before it, and one from there fails.
    MemoryFile& FailAt(std::size_t at) {
        failAt_ = at;
        return *this;
    }
    // Says the file has this many bytes when opened, whatever it holds.
    MemoryFile& SizeSaid(std::uint64_t size) {
        sizeSaid_ = size;
        return *this;
    }
    // Holds only its first `before` bytes for its first `reads` reads, then its first `after`:
    // it grows, or is cut short, while it is read.
    MemoryFile& Changes(std::size_t before, int reads, std::size_t after) {
        before_ = before;
        changeAfter_ = reads;
        after_ = after;
        return *this;
    }

    // Its bytes from its own place on, for a caller that looks at them before the pass.
    std::size_t Read(char* buf, std::size_t size) override {
        ++placeReads_;
        const std::size_t n = std::min(size, text_.size() - at_);
        std::memcpy(buf, text_.data() + at_, n);
        at_ += n;
        return n;
    }
    OffsetReader* AtOffsets() override { return this; }

    std::size_t ReadAt(std::uint64_t offset, char* buf, std::size_t size, int& error) override {
        std::size_t end = ++reads_ <= changeAfter_ ? before_ : after_;
        if (failAt_) {
            if (offset >= *failAt_) {
                error = EIO;
                return 0;
            }
            end = std::min(end, *failAt_);
        }
        if (offset >= end) return 0;
        const std::size_t n = std::min({size, most_, end - static_cast<std::size_t>(offset)});
        std::memcpy(buf, text_.data() + offset, n);
        return n;
    }
    std::uint64_t SizeWhenOpened() const override { return sizeSaid_.value_or(text_.size()); }

    int Reads() const { return reads_; }
    int PlaceReads() const { return placeReads_; }

private:
    std::string_view text_;
    std::size_t most_ = SIZE_MAX;
    std::optional<std::size_t> failAt_;
    std::optional<std::uint64_t> sizeSaid_;
    std::size_t before_ = text_.size(), after_ = text_.size();
    int changeAfter_ = 0;
    std::atomic<int> reads_{0};
    int placeReads_ = 0;
    std::size_t at_ = 0;
};

// The same bytes as the small pass gets them from start to end, with the same failure.
struct SequentialSource : mdlBot::ByteSource {
    SequentialSource(std::string_view t, std::optional<std::size_t> failAt) : text(t), failAt(failAt) {}
    std::size_t Read(char* buf, std::size_t size) override {
        if (failAt && at >= *failAt) {
            error = EIO;
            return 0;
        }
        const std::size_t end = failAt ? std::min(*failAt, text.size()) : text.size();
        const std::size_t n = std::min(size, end - std::min(at, end));
        std::memcpy(buf, text.data() + at, n);
        at += n;
        return n;
    }
    int Error() const override { return error; }
    std::string_view text;
    std::optional<std::size_t> failAt;
    std::size_t at = 0;
    int error = 0;
};

// A record and whether the read that gave it failed.
struct Outcome {
    BotRecord bot;
    bool failed;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << testing::PrintToString(o.bot) << (o.failed ? " (a read failed)" : "");
}

Outcome SmallPass(std::string_view text, std::optional<std::size_t> failAt = std::nullopt) {
    Outcome o{};
    mdlBot::BotFilePtr file = mdlBot::BotFileOver(std::make_unique<SequentialSource>(text, failAt));
    mdlBot::ReadBotStream(o.bot, *file);
    o.failed = mdlBot::ReadError(*file) != 0;
    return o;
}

struct Plan {
    std::size_t pieceBytes;
    unsigned helpers;
    mdlBot::LineSearch search = mdlBot::LineSearch::Baseline;
};

void PrintTo(const Plan& p, std::ostream* os) {
    *os << "pieces of " << p.pieceBytes << " bytes, " << p.helpers << " helpers, search "
        << static_cast<int>(p.search);
}

Outcome InPieces(std::unique_ptr<MemoryFile> memory, const Plan& plan) {
    Outcome o{};
    const MemoryFile& reads = *memory;
    mdlBot::BotFilePtr file = mdlBot::BotFileOver(std::move(memory));
    mdlBot::ReadInPiecesWith(plan.search, o.bot, *file, {plan.pieceBytes, plan.helpers});
    o.failed = mdlBot::ReadError(*file) != 0;
    EXPECT_TRUE(mdlBot::AtEndOfFile(*file));
    EXPECT_EQ(reads.PlaceReads(), 0) << "read on from its place";
    return o;
}

Outcome InPieces(std::string_view text, const Plan& plan) {
    return InPieces(std::make_unique<MemoryFile>(text), plan);
}

// Pieces from a byte, which cut every line and line break somewhere, to more than a read
// chunk; scanned by the pass alone and beside helpers; with each search this processor runs.
std::vector<Plan> Plans() {
    std::vector<Plan> plans;
    for (std::size_t bytes : {1, 2, 3, 5, 7, 8, 13, 64, 65, 200, 4096, 70000})
        for (unsigned helpers : {0u, 1u, 3u})
            for (mdlBot::LineSearch search : {mdlBot::LineSearch::Baseline, mdlBot::LineSearch::Avx2})
                if (mdlBot::CanSearchWith(search)) plans.push_back({bytes, helpers, search});
    return plans;
}

TEST(ReadInPieces, GivesTheRecordOfEveryReaderCase) {
    const std::vector<Plan> plans = Plans();
    for (const reader_cases::ReaderCase& c : reader_cases::kCases) {
        SCOPED_TRACE(c.name);
        const Outcome expected = SmallPass(c.text);
        for (const Plan& plan : plans) {
            ASSERT_EQ(InPieces(c.text, plan), expected) << testing::PrintToString(plan);
        }
    }
}

// Files built from the pieces that steer the reader, and from plain random bytes, cut into
// pieces of random sizes.
std::string RandomFile(std::mt19937& random, int round) {
    static const char* const parts[] = {"wait;name=", "wait;shirt=", "wait;pants=", "wait;skin=",
                                        "wait;qwskin=", "wait;skill=", "wait;addbot", "wait;impulse ",
                                        "wait;impulse_0", "wait;rand", "wait;", "wai", "t;", "65",
                                        "0", "-3", "40000", "2.5", "x", " ", "\r", "\n", "\r\n",
                                        "\r\n", "\r\n", "\r\n", "//"};
    std::string text;
    const int length = std::uniform_int_distribution(0, round % 2 ? 600 : 60)(random);
    const bool bytes = round % 5 == 4;
    for (int i = 0; i < length; ++i) {
        if (bytes) text += static_cast<char>(std::uniform_int_distribution(0, 255)(random));
        else text += parts[std::uniform_int_distribution<std::size_t>(0, std::size(parts) - 1)(random)];
    }
    return text;
}

TEST(ReadInPieces, GivesTheRecordOfARandomFile) {
    std::mt19937 random(20250103);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = RandomFile(random, round);
        const Plan plan{std::uniform_int_distribution<std::size_t>(1, round % 3 ? 40 : 700)(random),
                        static_cast<unsigned>(round % 4), mdlBot::BestLineSearch()};
        ASSERT_EQ(InPieces(text, plan), SmallPass(text))
            << testing::PrintToString(text) << ", " << testing::PrintToString(plan);
    }
}

// The lines the reader cuts: a wait line longer than the reader keeps, across many pieces
// and across read chunks, whose number text is just within or just past what counts.
TEST(ReadInPieces, ALongLineIsCutAsTheReaderCutsIt) {
    const std::string digits(mdlBot::kMaxNumberText - 1, '0');
    const std::string cases[] = {
        "wait;skill=\r\nwait;impulse " + digits + "7 and then a long tail" + std::string(70000, 'x') +
            "\r\nwait;skin=\r\nwait;impulse 3\r\n\r\n",
        "wait;skill=\r\nwait;impulse " + digits + "77" + std::string(70000, 'x') + "\r\n\r\n",
        "wait;skill=\r\nwait;impulse 5\r\nwait;impulse " + std::string(200000, '1'),
        std::string(100000, 'y') + "\r\nwait;pants=\r\nwait;impulse 9\r\n" + std::string(100000, 'z'),
    };
    for (const std::string& text : cases) {
        const Outcome expected = SmallPass(text);
        for (const Plan& plan : std::vector<Plan>{{1000, 0}, {4096, 1}, {65536, 3}, {100001, 3}})
            EXPECT_EQ(InPieces(text, plan), expected) << testing::PrintToString(plan);
    }
}

// Reads may give fewer bytes than asked for, anywhere.
TEST(ReadInPieces, ShortReadsChangeNothing) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        const std::string text = RandomFile(random, round);
        auto memory = std::make_unique<MemoryFile>(text);
        memory->ShortReads(std::uniform_int_distribution<std::size_t>(1, 9)(random));
        EXPECT_EQ(InPieces(std::move(memory), {17, static_cast<unsigned>(round % 3)}), SmallPass(text))
            << testing::PrintToString(text);
    }
}

// A read that fails ends the bytes there, as for the small pass, and is told when the pass
// came to it: not when the record was done before.
TEST(ReadInPieces, AFailedReadEndsTheFileAndIsToldWhereThePassComesToIt) {
    const std::string files[] = {
        "wait;name=\r\nwait;impulse 66\r\nwait;impulse 111\r\nwait;impulse_0\r\nwait;shirt=\r\n"
        "wait;impulse 4\r\nwait;addbot\r\n// after the bot\r\nwait;pants=\r\nwait;impulse 5\r\n",
        "wait;skill=\r\nwait;impulse 50\r\n\r\nwait;skin=\r\nwait;impulse 7\r\n// no bot end\r\n",
    };
    for (const std::string& file : files) {
        for (std::size_t at = 0; at <= file.size(); ++at) {
            const Outcome expected = SmallPass(file, at);
            for (const Plan& plan : std::vector<Plan>{{1, 0}, {6, 1}, {16, 3}, {4096, 2}}) {
                auto memory = std::make_unique<MemoryFile>(file);
                memory->FailAt(at);
                EXPECT_EQ(InPieces(std::move(memory), plan), expected)
                    << "failing at " << at << ", " << testing::PrintToString(plan);
            }
        }
    }
}

// The size a file had when opened only says how big it was: the bytes it holds when read
// count, more or fewer.
TEST(ReadInPieces, ReadsWhatTheFileHoldsWhenItIsRead) {
    const std::string text =
        "wait;shirt=\r\nwait;impulse 4\r\nwait;pants=\r\nwait;impulse 6\r\nwait;skin=\r\nwait;impulse 8\r\n\r\n";
    for (std::uint64_t said : {std::uint64_t{0}, std::uint64_t{20}, std::uint64_t{1} << 40}) {
        auto memory = std::make_unique<MemoryFile>(text);
        memory->SizeSaid(said);
        EXPECT_EQ(InPieces(std::move(memory), {8, 2}), SmallPass(text)) << said;
    }
}

// A file that grows, or is cut short, while it is read is read to an end all the same, and
// gives the record of its bytes up to some place between the two ends it had: what it held
// at one time or another, as the small pass would read it then.
TEST(ReadInPieces, AFileThatChangesWhileReadGivesTheRecordOfAPartOfIt) {
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        while (text.size() < 300) text += RandomFile(random, 2 * round);
        const std::size_t shorter = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        const bool grows = round % 2 == 0;
        const int reads = std::uniform_int_distribution(0, 30)(random);
        std::vector<Outcome> possible;
        for (std::size_t end = shorter; end <= text.size(); ++end) possible.push_back(SmallPass(text.substr(0, end)));

        auto memory = std::make_unique<MemoryFile>(text);
        memory->Changes(grows ? shorter : text.size(), reads, grows ? text.size() : shorter);
        const Plan plan{std::uniform_int_distribution<std::size_t>(1, 40)(random), static_cast<unsigned>(round % 4)};
        const Outcome read = InPieces(std::move(memory), plan);
        EXPECT_NE(std::find(possible.begin(), possible.end(), read), possible.end())
            << testing::PrintToString(text) << (grows ? " grows from " : " is cut to ") << shorter
            << " after " << reads << " reads, " << testing::PrintToString(plan);
        if (HasFailure()) return;
    }
}

// Once the record is done, nothing more of the file is read.
TEST(ReadInPieces, StopsReadingWhenTheBotEnds) {
    std::string text = "wait;shirt=\r\nwait;impulse 4\r\nwait;addbot\r\n";
    text += std::string(64 << 20, 'x');
    auto memory = std::make_unique<MemoryFile>(text);
    const MemoryFile& reads = *memory;
    BotRecord bot;
    mdlBot::BotFilePtr file = mdlBot::BotFileOver(std::move(memory));
    mdlBot::ReadInPiecesWith(mdlBot::BestLineSearch(), bot, *file, {4096, 3});
    EXPECT_EQ(bot, SmallPass(text).bot);
    // The pieces scanned ahead, a few per thread, not the 16,384 of the file.
    EXPECT_LT(reads.Reads(), 100);
}

// botinfo's pass on a real file: read in pieces where it is worth it, by the system's reads
// at offsets, with the record of the small pass.
TEST(ReadBotStreamFast, ReadsABigPlainFileAsTheSmallPassDoes) {
    std::string text;
    while (text.size() < (24u << 20)) {
        text += "// a comment line\r\nwait;name=\r\nwait;impulse 66\r\nwait;impulse 111\r\n"
                "wait;impulse_0\r\nwait;shirt=\r\nwait;impulse " + std::to_string(text.size() % 14) + "\r\n";
    }
    text += "wait;skill=\r\nwait;impulse 120\r\nwait;addbot\r\n";
    const std::string path = testing::TempDir() + "piece_pass_big.bot";
    std::ofstream(path, std::ios::binary) << text;

    mdlBot::BotFilePtr file = mdlBot::OpenBotFile(path);
    ASSERT_TRUE(file);
    BotRecord bot;
    mdlBot::ReadBotStreamFast(bot, *file);
    EXPECT_EQ(bot, SmallPass(text).bot);
    EXPECT_EQ(mdlBot::ReadError(*file), 0);
    file.reset();
    std::remove(path.c_str());
}

// What is read in pieces: only a plain file opened by its name, big enough, not read yet.
TEST(PiecePlanFor, OnlyAnUnreadBigPlainFile) {
    const std::string big(32u << 20, 'x');
    {
        mdlBot::BotFilePtr file = mdlBot::BotFileFromText(big);
        EXPECT_FALSE(mdlBot::PiecePlanFor(*file)) << "bytes in memory";
    }
    {
        mdlBot::BotFilePtr file = mdlBot::BotFileOver(std::make_unique<MemoryFile>("wait;addbot\r\n"));
        EXPECT_FALSE(mdlBot::PiecePlanFor(*file)) << "a small file";
    }
    {
        mdlBot::BotFilePtr file = mdlBot::BotFileOver(std::make_unique<MemoryFile>(big));
        mdlBot::CountLineFeeds(*file);
        EXPECT_FALSE(mdlBot::PiecePlanFor(*file)) << "line feeds counted";
    }
    {
        mdlBot::BotFilePtr file = mdlBot::BotFileOver(std::make_unique<MemoryFile>(big));
        mdlBot::AtEndOfFile(*file);
        EXPECT_FALSE(mdlBot::PiecePlanFor(*file)) << "partly read";
    }
}

// A plain file whose first bytes its caller read before handing it to the reader is read on
// from there, not in pieces from its start: the fast pass, and the pass in pieces asked for
// all the same, give the small pass's record.
TEST(PiecePlanFor, NotAPlainFileItsCallerReadFrom) {
    const std::string head = "wait;shirt=\r\n";
    const std::string text = head + "wait;impulse 4\r\nwait;addbot\r\n" + std::string(20u << 20, 'x');
    const std::string path = testing::TempDir() + "piece_pass_read_first.bot";
    std::ofstream(path, std::ios::binary) << text;
    // The record of the file past its first line; from its start, the shirt would be 4.
    enum class Pass { Small, Fast, InPieces };
    const auto afterHead = [&](Pass pass) {
        std::unique_ptr<mdlBot::ByteSource> source = mdlBot::OpenNamedSource(path);
        std::string first(head.size(), '\0');
        EXPECT_EQ(source->Read(first.data(), first.size()), head.size());
        mdlBot::BotFilePtr file = mdlBot::BotFileOver(std::move(source));
        BotRecord bot;
        switch (pass) {
        case Pass::Small: mdlBot::ReadBotStream(bot, *file); break;
        case Pass::Fast:
            EXPECT_FALSE(mdlBot::PiecePlanFor(*file));
            mdlBot::ReadBotStreamFast(bot, *file);
            break;
        case Pass::InPieces: mdlBot::ReadInPiecesWith(mdlBot::BestLineSearch(), bot, *file, {4096, 2}); break;
        }
        EXPECT_EQ(mdlBot::ReadError(*file), 0);
        return bot;
    };
    const BotRecord small = afterHead(Pass::Small);
    EXPECT_EQ(small, SmallPass(text.substr(head.size())).bot);
    EXPECT_EQ(afterHead(Pass::Fast), small);
    EXPECT_EQ(afterHead(Pass::InPieces), small);
    std::remove(path.c_str());
}

}  // namespace
