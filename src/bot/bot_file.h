// An open bot file, read line by line through fixed buffers.
//
// A line ends at a carriage return, or at a carriage return followed by a line feed; a
// line feed alone is part of the line. Memory does not grow with the input: of each line
// only its first kMaxKeptLine characters are kept, the rest is passed over. That prefix
// decides every reading of a line ("wait;impulse " plus a number text of up to 32,768
// characters, which is enough to tell a number text longer than 32,767 characters).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bot/line_scan.h"

namespace mdlBot {

constexpr std::size_t kMaxKeptLine = 13 + 32768;
constexpr std::size_t kReadChunk = 64 * 1024;

// Where the bytes come from: fills buf with up to size bytes and returns how many it gave;
// 0 means the end of the input (a read error counts as the end).
struct ByteSource {
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* buf, std::size_t size) = 0;
};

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
};

// Opens path for reading; nullptr when it cannot be opened (a folder, a path holding a NUL).
// Paths are UTF-8 on Windows.
std::unique_ptr<BotFile> OpenBotFile(const std::string& path);

// A bot file over bytes in memory (they must outlive the file), for tests and tools.
std::unique_ptr<BotFile> BotFileFromText(std::string_view text);

// True when no byte is left to read.
bool AtEnd(BotFile& file);

// Reads the next line into file.line; false (and nothing read) at the end of the file.
bool ReadLine(BotFile& file);

// Reads lines up to the next one that begins with head, as ReadLine would one by one, but
// faster: the lines before it are passed over in bulk. When no line begins with head, the
// file's last line is the current line. False (and nothing read) at the end of the file.
// head holds no carriage return.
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

// Passes over the whole lines in the chunk that do not begin with head and lends out the
// first that does. False when it comes to a line that does not lie whole in the chunk, or
// to the chunk's end, first.
inline bool LendLineBeginningWith(BotFile& file, std::string_view head) {
    const char* const chunkEnd = file.chunk.get() + file.len;
    const char* start = file.chunk.get() + file.pos;
    CarriageReturns carriageReturns(start, chunkEnd);
    long long lines = 0;  // a count of its own, which stays in a register
    while (std::optional<WholeLine> line = WholeLineTo(carriageReturns.Next(), chunkEnd)) {
        ++lines;
        if (std::string_view(start, line->end - start).starts_with(head)) {
            LendLine(file, start, *line);
            file.lineNumber += lines;
            return true;
        }
        start = line->next;
    }
    file.pos = static_cast<std::size_t>(start - file.chunk.get());
    file.lineNumber += lines;
    return false;
}

// Goes on from a line that does not lie whole in the chunk; false when nothing is left.
bool ReadLineBeginningWithAcrossChunks(BotFile& file, std::string_view head);

inline bool ReadLineBeginningWith(BotFile& file, std::string_view head) {
    return LendLineBeginningWith(file, head) || ReadLineBeginningWithAcrossChunks(file, head);
}

}  // namespace mdlBot
