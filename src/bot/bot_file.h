// An open bot file, read line by line through fixed buffers.
//
// A line ends at a carriage return, or at a carriage return followed by a line feed; a
// line feed alone is part of the line. Memory does not grow with the input: of each line
// only its first kMaxKeptLine characters are kept, the rest is passed over; the file is read
// in chunks of kReadChunk bytes (both in bot_format.h, with why they have their values).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_format.h"
#include "bot/line_scan.h"

namespace mdlBot {

// Where the bytes come from: fills buf with up to size bytes and returns how many it gave;
// 0 means the end of the input (a read error counts as the end).
struct ByteSource {
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* buf, std::size_t size) = 0;
};

// Bytes in memory as a source (they must outlive it): as many as are asked for each time.
struct TextSource : ByteSource {
    explicit TextSource(std::string_view t) : text(t) {}
    std::size_t Read(char* buf, std::size_t size) override {
        std::size_t n = text.size() < size ? text.size() : size;
        std::memcpy(buf, text.data(), n);
        text.remove_prefix(n);
        return n;
    }
    std::string_view text;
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

    // For tools that point an author at a line in an editor, where a line feed alone ends a
    // line too. Set countLineFeeds before the first read; the reading itself is the same.
    bool countLineFeeds = false;
    long long editorLine = 0;  // the editor's number of the line the current line begins on
    long long lineFeeds = 0;   // line feeds in the current line, counted with countLineFeeds

private:
    // A new file on buffers made before: what RestartBotFile starts a file over with.
    friend void RestartBotFile(BotFile& file, std::unique_ptr<ByteSource> source);
    BotFile(std::unique_ptr<ByteSource> source, std::unique_ptr<char[]> chunk,
            std::unique_ptr<char[]> line);
};

// Opens path for reading; nullptr when it cannot be opened (a folder, a path holding a NUL).
// Paths are UTF-8 on Windows.
std::unique_ptr<BotFile> OpenBotFile(const std::string& path);

// A bot file over bytes in memory (they must outlive the file), for tests and tools.
std::unique_ptr<BotFile> BotFileFromText(std::string_view text);

// Starts file over on source, as a new BotFile on it would begin, but with the buffers it
// has: for a caller that reads many files one after another and would otherwise make and
// free the buffers (about 96 KiB) for each. The old source is let go.
void RestartBotFile(BotFile& file, std::unique_ptr<ByteSource> source);

// The bytes read from the source and not yet taken as lines: at the start of a file after
// AtEnd, its first bytes (up to kReadChunk).
std::string_view Ahead(const BotFile& file);

// Refills a used-up chunk; true when no byte is left to read.
bool AtEndAfterChunk(BotFile& file);

// True when no byte is left to read. Inline, as the reader asks after every wait line and
// the answer nearly always lies in the chunk.
inline bool AtEnd(BotFile& file) {
    return file.pos == file.len && AtEndAfterChunk(file);
}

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
// to the chunk's end, first; and always when the file counts line feeds, which goes line
// by line.
inline bool LendLineBeginningWith(BotFile& file, std::string_view head) {
    if (file.countLineFeeds) return false;
    const char* const chunkEnd = file.chunk.get() + file.len;
    const char* start = file.chunk.get() + file.pos;
    CarriageReturns carriageReturns(start, chunkEnd);
    long long lines = 0;  // a count of its own, which stays in a register
    bool found = false;
    while (std::optional<WholeLine> line = WholeLineTo(carriageReturns.Next(), chunkEnd)) {
        ++lines;
        // The first byte alone turns most lines away (an empty line's is its carriage
        // return), and keeps the compare off the way through the loop.
        if ((head.empty() || *start == head[0]) &&
            std::string_view(start, line->end - start).starts_with(head)) {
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

// Goes on from a line that does not lie whole in the chunk; false when nothing is left.
bool ReadLineBeginningWithAcrossChunks(BotFile& file, std::string_view head);

inline bool ReadLineBeginningWith(BotFile& file, std::string_view head) {
    return LendLineBeginningWith(file, head) || ReadLineBeginningWithAcrossChunks(file, head);
}

}  // namespace mdlBot
