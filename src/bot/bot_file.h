// An open bot file, read line by line through fixed buffers.
//
// A line ends at a carriage return, or at a carriage return followed by a line feed; a
// line feed alone is part of the line. Memory does not grow with the input: of each line
// only its first kMaxKeptLine characters are kept, the rest is passed over; the file is read
// in chunks of kReadChunk bytes (both in bot_format.h, with why they have their values).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "bot/bot_format.h"

namespace mdlBot {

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

    // For tools that point an author at a line in an editor, where a line feed alone ends a
    // line too. Set countLineFeeds before the first read; the reading itself is the same.
    bool countLineFeeds = false;
    long long editorLine = 0;  // the editor's number of the line the current line begins on
    long long lineFeeds = 0;   // line feeds in the current line, counted with countLineFeeds
};

// Opens path for reading; nullptr when it cannot be opened (a folder, a path holding a NUL).
// Paths are UTF-8 on Windows.
std::unique_ptr<BotFile> OpenBotFile(const std::string& path);

// A bot file over bytes in memory (they must outlive the file), for tests and tools.
std::unique_ptr<BotFile> BotFileFromText(std::string_view text);

// The bytes read from the source and not yet taken as lines: at the start of a file after
// AtEnd, its first bytes (up to kReadChunk).
std::string_view Ahead(const BotFile& file);

// True when no byte is left to read.
bool AtEnd(BotFile& file);

// Reads the next line into file.line; false (and nothing read) at the end of the file.
bool ReadLine(BotFile& file);

// The kept beginning of the current line; valid until the next ReadLine.
inline std::string_view CurrentLine(const BotFile& file) {
    return {file.text, file.lineLength};
}

}  // namespace mdlBot
