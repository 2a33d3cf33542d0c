// The reader's own view of an open bot file, read line by line through fixed buffers: its
// fields and the inline hot path. Only the reader, its tests and its fuzzer include this;
// everyone else reads through bot_reader.h.
//
// Of each line only its first kMaxKeptLine characters are kept, the rest is passed over;
// the file is read in chunks of kReadChunk bytes (both in bot_format.h, with why they have
// their values).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_format.h"
#include "bot/bot_reader.h"
#include "bot/line_scan.h"

namespace mdlBot {

// A bot file: the byte source plus the reader's buffers and position.
struct BotFile {
    explicit BotFile(std::unique_ptr<ByteSource> source);

    std::unique_ptr<ByteSource> source;
    std::unique_ptr<char[]> chunk;
    std::size_t pos = 0;
    std::size_t len = 0;
    bool drained = false;  // the source has given its last byte

    std::unique_ptr<char[]> line;  // holds a line that does not lie whole in the chunk
    const char* text;              // the kept beginning of the current line: in chunk or line
    std::size_t lineLength = 0;    // characters kept, at most kMaxKeptLine
    bool lineCut = false;          // the line was longer than what was kept
    long long lineNumber = 0;      // 1 for the file's first line

    // For tools that point an author at a line in an editor, where a line feed alone ends a
    // line too (CountLineFeeds).
    bool countLineFeeds = false;
    long long editorLine = 0;  // the editor's number of the line the current line begins on
    long long lineFeeds = 0;   // line feeds in the current line, counted with countLineFeeds

    // Read in pieces (piece_pass.h): the error of a failed read the pass came to.
    int piecesError = 0;

private:
    // A new file on buffers made before: what RestartBotFile starts a file over with.
    friend void RestartBotFile(BotFile& file, std::unique_ptr<ByteSource> source);
    BotFile(std::unique_ptr<ByteSource> source, std::unique_ptr<char[]> chunk,
            std::unique_ptr<char[]> line);
};

// Refills a used-up chunk; true when no byte is left to read.
bool AtEndAfterChunk(BotFile& file);

// AtEndOfFile, inline: the reader asks after every wait line, and the answer nearly always
// lies in the chunk.
inline bool AtEnd(BotFile& file) {
    return file.pos == file.len && AtEndAfterChunk(file);
}

// Reads the next line into file.line; false (and nothing read) at the end of the file.
bool ReadLine(BotFile& file);

// Reads lines up to the next one that begins with head, as ReadLine would one by one, but
// faster: the lines before it are passed over in bulk. When no line begins with head, the
// file's last line is the current line. False (and nothing read) at the end of the file.
// head holds no carriage return. Search is how blocks are tested (line_scan.h); a caller
// built for newer processors names theirs.
template <class Search = BaselineSearch>
inline bool ReadLineBeginningWith(BotFile& file, std::string_view head);

// The kept beginning of the current line; valid until the next ReadLine.
inline std::string_view CurrentLine(const BotFile& file) {
    return {file.text, file.lineLength};
}

// ReadLineBeginningWith is the reader's hot path. It is inline so that head is a constant
// where the reader calls it: the test of each line then compiles to a word compare or two.

// Makes a whole line the current line, lent out of the chunk.
inline void LendLine(BotFile& file, const char* start, WholeLine line) {
    std::size_t length = static_cast<std::size_t>(line.end - start);
    file.text = start;
    file.lineLength = length < kMaxKeptLine ? length : kMaxKeptLine;
    file.lineCut = length > kMaxKeptLine;
    file.pos = static_cast<std::size_t>(line.next - file.chunk.get());
}

// Passes over whole lines one by one from start, a line start in the chunk, and lends out
// the first that begins with head; lines is the count of lines passed before start.
// False, with the file at the line it stopped at, as for LendLineBeginningWith.
inline bool LendLineByLine(BotFile& file, std::string_view head, const char* start, long long lines) {
    const char* const chunkEnd = file.chunk.get() + file.len;
    CarriageReturns carriageReturns(start, chunkEnd);
    bool found = false;
    while (std::optional<WholeLine> line = WholeLineTo(carriageReturns.Next(), chunkEnd)) {
        ++lines;
        // The first byte alone turns most lines away (an empty line's is its carriage
        // return), and keeps the compare off the way through the loop.
        if ((head.empty() || *start == head[0]) &&
            StartsWith(std::string_view(start, line->end - start), head)) {
            LendLine(file, start, *line);
            found = true;
            break;
        }
        start = line->next;
    }
    if (!found) file.pos = static_cast<std::size_t>(start - file.chunk.get());
    // Without counted line feeds an editor numbers the lines as the file does.
    file.lineNumber += lines;
    file.editorLine += lines;
    return found;
}

// Passes over the whole lines in the chunk that do not begin with head and lends out the
// first that does. False when it comes to a line that does not lie whole in the chunk, or
// to the chunk's end, first; and always when the file counts line feeds, which goes line
// by line.
//
// Only the lines whose first byte is head's are looked at: the bytes equal to it that
// follow a CR, or a CR and one more byte (a CR LF, or a CR alone and a line of one byte),
// come from each block's masks, and only those get the tests of a line start and of head.
// Lines are counted by their carriage returns. The blocks begin where the search does, at a
// line start: in a file of regular lines the line looked for then sits at the same place in
// its block every time, and the way through the loop is one the processor guesses.
template <class Search>
inline bool LendLineBeginningWith(BotFile& file, std::string_view head) {
    if (file.countLineFeeds) return false;
    const char* const chunkEnd = file.chunk.get() + file.len;
    const char* const start = file.chunk.get() + file.pos;
    if (head.empty()) return LendLineByLine(file, head, start, 0);
    // Whole blocks, with at least two bytes after each: whether a line whose CR is in the
    // block lies whole in the chunk is then known without a look past it.
    constexpr std::ptrdiff_t kBlockAndAfter = kBlockBytes + 2;
    // In a bot file nearly every line is a wait line, and the line looked for is the one at
    // start: tested first, alone, its end found among the next 32 bytes.
    if (chunkEnd - start >= kBlockAndAfter && *start == head[0] &&
        SameBytes(start, head.data(), head.size())) {
        if (const std::uint32_t crs = Search::CarriageReturns32At(start)) {
            LendLine(file, start, *WholeLineTo(start + std::countr_zero(crs), chunkEnd));
            ++file.lineNumber;
            ++file.editorLine;
            return true;
        }
    }
    const char* block = start;
    std::uint64_t carry = 1;      // a line begins at bit 0 (start), or after the CRs before
    const char* lastCr = nullptr; // the last CR of the blocks passed
    long long lines = 0;          // the lines before block
    // The chunk was just written by the system's copy and is mostly out of the first-level
    // cache: asked for a few blocks ahead, its bytes are there when the search comes.
    __builtin_prefetch(start + 8 * kBlockBytes);
    while (chunkEnd - block >= kBlockAndAfter) {
        const BlockMasks m = Search::MasksAt(block, head[0]);
        const std::uint64_t crs = m.carriageReturns;
        for (std::uint64_t maybe = m.first & (crs << 1 | crs << 2 | carry); maybe; maybe &= maybe - 1) {
            const unsigned i = static_cast<unsigned>(std::countr_zero(maybe));
            const char* line = block + i;
            // A line begins after a CR alone or a CR LF; a CR and any other byte is no line
            // break before this one. A line shorter than head holds its CR among head's
            // characters, which head has none of.
            if (line != start && line[-1] != '\r' && line[-1] != '\n') continue;
            if (static_cast<std::size_t>(chunkEnd - line) < head.size() ||
                !SameBytes(line, head.data(), head.size()))
                continue;
            lines += Search::Count(crs & ((std::uint64_t{1} << i) - 1));
            // Its end: in this block, the next one, or further for a long line.
            const char* end;
            if (const std::uint64_t after = crs >> i) {
                end = line + std::countr_zero(after);
            } else if (const std::uint64_t next = chunkEnd - block >= 2 * kBlockBytes
                                                      ? Search::CarriageReturnsAt(block + kBlockBytes)
                                                      : 0) {
                end = block + kBlockBytes + std::countr_zero(next);
            } else {
                const char* cr = NextCarriageReturn(block + kBlockBytes, chunkEnd);
                end = cr ? cr : chunkEnd;
            }
            const std::optional<WholeLine> whole = WholeLineTo(end, chunkEnd);
            if (whole) {
                LendLine(file, line, *whole);
                ++lines;
            } else {
                file.pos = static_cast<std::size_t>(line - file.chunk.get());
            }
            file.lineNumber += lines;
            file.editorLine += lines;
            return whole.has_value();
        }
        if (crs == 0) {
            // A whole block without a line end: a long line, whose end memchr finds
            // fastest. The blocks go on from that CR.
            const char* cr = NextCarriageReturn(block + kBlockBytes, chunkEnd);
            if (!cr) break;
            block = cr;
            carry = 0;
            continue;
        }
        lines += Search::Count(crs);
        lastCr = block + (kBlockBytes - 1) - std::countl_zero(crs);
        carry = crs >> 63 | crs >> 62;  // bit 0: a CR one or two bytes back; bit 1: one back
        block += kBlockBytes;
    }
    // The last bytes line by line, from the line after the last CR counted.
    const char* rest = lastCr ? lastCr + 1 + (lastCr[1] == '\n') : start;
    return LendLineByLine(file, head, rest, lines);
}

template <class Search>
inline bool ReadLineBeginningWith(BotFile& file, std::string_view head) {
    // Where the lines in the chunk give out, the next line is read by ReadLine, across the
    // chunks. Only whole lines with bytes after them are passed over, so ReadLine fails in
    // the first round alone, when nothing was left to read.
    while (!LendLineBeginningWith<Search>(file, head)) {
        if (!ReadLine(file)) return false;
        if (CurrentLine(file).starts_with(head) || AtEnd(file)) return true;
    }
    return true;
}

}  // namespace mdlBot
