// A big plain file read in pieces side by side, for botinfo's pass built for speed.
//
// Most of a pass's time goes into finding the wait lines among the file's lines and
// decoding them; the record's logic over them is a few steps a line. So each piece of the
// file, read at its offsets, has its wait lines found and decoded by a helper thread, as
// many pieces at once as there are helpers, and the pass (read_pass.h) takes them in the
// file's order, the same wait lines, and the same end of the file after the last, that
// NextWaitLine would have handed it.
//
// A line begins at the file's start, after a CR, or after a CR LF; which lines begin in a
// piece is known from the piece's bytes and the two before it. A piece is scanned by the
// reader's own line search, from those two bytes on: the lines that begin before the piece
// are passed over, and the last line that begins in it, when it is a wait line, is read on
// past the piece's end, as far as the reader reads a line.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>
#ifdef _WIN32
#include <mutex>
#endif

#include "bot/bot_file.h"
#include "bot/byte_source.h"
#include "bot/fast_pass.h"
#include "bot/keyword_table.h"
#include "bot/read_pass.h"

// Where big files are read in pieces: everywhere but the browser page, whose core has no
// threads and reads no file of the system's.
#if defined(__EMSCRIPTEN__)
#define KOLVANE_PIECE_HELPERS 0
#else
#define KOLVANE_PIECE_HELPERS 1
#endif

namespace mdlBot::read_pass {

// A plain file's descriptor read at offsets: by pread, or where the C runtime has none, by a
// seek and a read, one thread at a time.
class DescriptorReads final : public OffsetReader {
public:
    explicit DescriptorReads(PlainFile file) : file_(file) {}
    std::size_t ReadAt(std::uint64_t offset, char* buf, std::size_t size, int& error) override;
    std::uint64_t SizeWhenOpened() const override { return file_.size; }

private:
    PlainFile file_;
#ifdef _WIN32
    std::mutex turn_;
#endif
};

// The reads at offsets of file's source: its own, or those of its descriptor, made in
// descriptor; null when it has neither.
OffsetReader* ReadsAtOffsets(BotFile& file, std::optional<DescriptorReads>& descriptor);

// A wait line found in a piece, decoded ahead of the pass: its keyword and what it carries
// as a value line. In 4 bytes, as a piece may hold one for every 6 of its bytes.
struct FoundWaitLine {
    static constexpr std::uint8_t kNoKeyword = 0xff;
    std::uint8_t keyword = kNoKeyword;  // its keyword's place in kKeywordTable
    std::uint8_t form = static_cast<std::uint8_t>(ValueForm::Other);
    std::int16_t number = 0;
};
static_assert(std::size(kKeywordTable) < FoundWaitLine::kNoKeyword);

inline FoundWaitLine Found(std::string_view line) {
    const KeywordRule* k = MatchKeyword(line);
    const Decoded value = DecodeLine(line);
    return {k ? static_cast<std::uint8_t>(k - kKeywordTable) : FoundWaitLine::kNoKeyword,
            static_cast<std::uint8_t>(value.form), value.number};
}

// What the pass asks of a line (read_pass.h), as it was found.
inline const KeywordRule* KeywordIn(FoundWaitLine line) {
    return line.keyword == FoundWaitLine::kNoKeyword ? nullptr : &kKeywordTable[line.keyword];
}
inline Decoded ValueIn(FoundWaitLine line) { return {static_cast<ValueForm>(line.form), line.number}; }

// What a piece holds.
struct Piece {
    std::vector<FoundWaitLine> waitLines;  // those that begin in it, in order
    bool lastEndsFile = false;  // the file ends right after the last of them
    bool end = false;           // the file ended in the piece, or a read failed there
    int error = 0;              // the system's error number when a read failed
    bool lastMetError = false;  // the last of them was read up to the read that failed
};

// The bytes a piece [begin, end) is scanned from (Aim): the file from two bytes before the
// piece on. Up to the piece's end in whole chunks, the last ending there. Past it only a wait
// line that crosses the end is read on, and the byte after that line looked at: in small
// reads that grow for a long line, and only while ReadPastEnd allows. Once stop is set it
// gives nothing more.
class PieceBytes final : public ByteSource {
public:
    PieceBytes(OffsetReader& file, const std::atomic<bool>& stop) : file_(file), stop_(stop) {}

    void Aim(std::uint64_t begin, std::uint64_t end) {
        offset_ = begin < 2 ? 0 : begin - 2;
        end_ = end;
        past_ = kFirstPastEnd;
        readPastEnd_ = true;
        ended_ = false;
        error_ = 0;
    }

    std::size_t Read(char* buf, std::size_t size) override {
        if (ended_ || stop_.load(std::memory_order_relaxed)) {
            ended_ = true;
            return 0;
        }
        if (offset_ < end_) {
            if (size > end_ - offset_) size = static_cast<std::size_t>(end_ - offset_);
        } else {
            if (!readPastEnd_) return 0;
            if (size > past_) size = past_;
            if (past_ < kReadChunk) past_ *= 2;
        }
        const std::size_t n = file_.ReadAt(offset_, buf, size, error_);
        offset_ += n;
        ended_ = n == 0;
        return n;
    }
    int Error() const override { return error_; }

    // Where the bytes given so far end in the file.
    std::uint64_t Offset() const { return offset_; }
    // The file ended, or a read failed; not where the bytes end only for want of reading on.
    bool Ended() const { return ended_; }
    // Whether the bytes go on past the piece's end, or end there.
    void ReadPastEnd(bool on) { readPastEnd_ = on; }

private:
    static constexpr std::size_t kFirstPastEnd = 256;

    OffsetReader& file_;
    const std::atomic<bool>& stop_;
    std::uint64_t offset_ = 0;
    std::uint64_t end_ = 0;
    std::size_t past_ = kFirstPastEnd;  // the next read's size past the piece
    bool readPastEnd_ = true;
    bool ended_ = false;
    int error_ = 0;
};

// What a thread scans pieces with: a bot file for the reader's buffers, reading from its
// bytes, and the wait lines of a piece as they are found. Those are copied into the piece at
// the end, in one go: written line by line into memory that the pass has read from, on
// another core, each of its cache lines would first have to be taken back from that core,
// which costs more than the scan.
class Scanner {
public:
    // Scans with the buffers of file, whose source it replaces.
    Scanner(BotFile& file, OffsetReader& reader, const std::atomic<bool>& stop) : file_(file) {
        auto bytes = std::make_unique<PieceBytes>(reader, stop);
        bytes_ = bytes.get();
        RestartBotFile(file_, std::move(bytes));
    }

    // The file on the bytes of [begin, end), from its first byte on.
    BotFile& Aim(std::uint64_t begin, std::uint64_t end) {
        bytes_->Aim(begin, end);
        RestartBotFile(file_, std::move(file_.source));
        return file_;
    }
    PieceBytes& Bytes() { return *bytes_; }

    std::vector<FoundWaitLine> found;

private:
    BotFile& file_;
    PieceBytes* bytes_;
};

// Finds and decodes the wait lines that begin in [begin, end) of file into piece, by the
// line search Search.
template <class Search>
void ScanPiece(Scanner& with, std::uint64_t begin, std::uint64_t end, Piece& piece) {
    BotFile& scanner = with.Aim(begin, end);
    PieceBytes& bytes = with.Bytes();
    std::vector<FoundWaitLine>& found = with.found;
    found.clear();
    bool lastEndsFile = false, lastMetError = false;
    // Where a byte of the chunk lies in the file.
    const auto offsetOf = [&](const char* p) {
        return bytes.Offset() - scanner.len + static_cast<std::uint64_t>(p - scanner.chunk.get());
    };
    const auto here = [&] { return offsetOf(scanner.chunk.get() + scanner.pos); };
    // Until the line the scanner stands at begins at or past the piece's end: while it does
    // not, the chunk ends at or before the piece's end, and every line lent out of it
    // begins before.
    while (here() < end) {
        if (LendLineBeginningWith<Search>(scanner, kWaitText)) {
            if (offsetOf(scanner.text) >= begin) {
                found.push_back(Found(CurrentLine(scanner)));
                // A line lent out of the chunk has a byte after it: the file goes on.
                lastEndsFile = false;
                lastMetError = false;
            }
            continue;
        }
        // The line at here does not lie whole in the chunk, or the chunk is used up: read
        // by ReadLine, across the chunks. Of a line that is no wait line, or begins before
        // the piece, only where the next one begins matters, and the bytes then end at
        // the piece's end: a long line is read only up to there.
        if (AtEnd(scanner)) break;  // with a used-up chunk refilled, the line's first bytes
        const std::uint64_t start = here();
        if (start >= end) break;
        const std::string_view ahead = Ahead(scanner);
        bytes.ReadPastEnd(start >= begin && (ahead.size() < kWaitText.size() ? kWaitText.starts_with(ahead)
                                                                            : ahead.starts_with(kWaitText)));
        if (!ReadLine(scanner)) break;
        const std::string_view line = CurrentLine(scanner);
        if (start >= begin && StartsWith(line, kWaitText)) {
            found.push_back(Found(line));
            lastMetError = bytes.Error() != 0;
            lastEndsFile = AtEnd(scanner);
        }
    }
    piece.waitLines.assign(found.begin(), found.end());
    piece.lastEndsFile = lastEndsFile;
    piece.lastMetError = lastMetError;
    piece.end = bytes.Ended();
    piece.error = bytes.Error();
}

using ScanFunction = void (*)(Scanner& with, std::uint64_t begin, std::uint64_t end, Piece& piece);

// The wait lines of a file read in pieces, for the pass: Next and AtEnd as FileWaitLines
// gives them (read_pass.h). The helpers scan the pieces in the file's order, and so does the
// pass while the next piece it wants is not ready. At most a few pieces per thread are
// scanned ahead of the pass, so memory stays bounded whatever the file's size; the helpers
// stop when the pass is done.
class PieceWaitLines {
public:
    // The pass scans with the buffers of scanWith, a bot file whose source it replaces.
    PieceWaitLines(OffsetReader& file, PiecePlan plan, ScanFunction scan, BotFile& scanWith);
    ~PieceWaitLines();
    PieceWaitLines(const PieceWaitLines&) = delete;
    PieceWaitLines& operator=(const PieceWaitLines&) = delete;

    FoundWaitLine Next() {
        while (next_ == last_) {
            if (atEnd_) return {};
            NextPiece();
        }
        const FoundWaitLine line = *next_++;
        // The small pass is told of a failed read where it reads the line up to it.
        if (next_ == last_ && lastMetError_) error_ = piece_->error;
        return line;
    }
    bool AtEnd() {
        if (!atEnd_ && next_ == last_ && lastEndsFile_) End();
        return atEnd_;
    }

    // The system's error number when the pass came to a read that failed: when it took the
    // line read up to it, or asked for a line, or whether the file goes on, past it. 0
    // otherwise.
    int Error() const { return error_; }

private:
    struct Shared;

    // Lets the piece the pass is done with go and takes the next in turn, scanning pieces
    // itself until it is ready; at the file's end, ends.
    void NextPiece();
    void End();

    std::unique_ptr<Shared> shared_;
    const Piece* piece_ = nullptr;  // the piece the pass is in
    const FoundWaitLine* next_ = nullptr;
    const FoundWaitLine* last_ = nullptr;
    bool lastEndsFile_ = false;
    bool lastMetError_ = false;
    bool atEnd_ = false;
    int error_ = 0;
};

}  // namespace mdlBot::read_pass
