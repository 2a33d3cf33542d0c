// The bot file reader: the one place that knows the bot file format.
//
// A bot file is lines of game console commands. Only "wait lines", which begin with
// exactly "wait;", count. Nine keyword lines ("wait;name=", "wait;shirt=", ...,
// "wait;addbot") say what the following wait lines, the value lines, mean:
//   "wait;impulse N" carries the number N, "wait;rand" carries 14, any other wait line 0.
// A name or a QW skin is one value line per character, ended by a value line that carries
// 0; a colour, the skin and the skill take one value line each. "wait;addbot" ends the bot
// where a keyword is expected. What each keyword takes, how many codes fit and the limits
// of its value are the keyword table (keyword_table.h); the value lines' texts and the
// reader's limits are in bot_format.h.
//
// A line ends at a carriage return, or at a carriage return followed by a line feed; a
// line feed alone is part of the line. Memory does not grow with the input: an open file
// holds a chunk of kReadChunk bytes and of each line keeps at most kMaxKeptLine characters,
// passing over the rest.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_format.h"
#include "bot/bot_info.h"
#include "bot/byte_source.h"
#include "bot/keyword_table.h"
#include "bot/read_observer.h"

namespace mdlBot {

// ---- Reading a record -------------------------------------------------------------------

// Fills bot from the file its FileName names, with the spaces (only spaces) at both ends
// of the path removed. Fields the file does not set keep their values. Reports nothing:
// a file that cannot be opened leaves the record unchanged. An observer, when given, is
// told what the pass does; the record comes out the same either way.
void ReadBotFile(BotRecord& bot, ReadObserver* observer = nullptr);

// An open bot file: its byte source and the reader's buffers and position.
struct BotFile;
struct CloseBotFile {
    void operator()(BotFile* file) const;
};
using BotFilePtr = std::unique_ptr<BotFile, CloseBotFile>;

// The same pass over an already open bot file, from where it stands. This is the pass of
// the viewer and the shell extension, whose bot files are a few hundred bytes: it is built
// small.
void ReadBotStream(BotRecord& bot, BotFile& file, ReadObserver* observer = nullptr);

// ReadBotStream without an observer, built for speed on big files: the same record, from
// a pass with all it calls built into it, several times the code, with the fastest line
// search this processor runs. For the tools, which may be given files of any size. A big
// plain file opened by its name, not read yet, is read in pieces side by side on as many
// threads as the machine has cores, up to a few; it stands at its end afterwards.
void ReadBotStreamFast(BotRecord& bot, BotFile& file);

// ---- Opening a bot file -----------------------------------------------------------------

// Opens path for reading; null when it cannot be opened. Only a plain file opens (not a
// folder, a device or a pipe, nor a path holding a NUL). Paths are UTF-8 on Windows.
BotFilePtr OpenBotFile(const std::string& path);

// Opens the bot file that a FileName names: the path with the spaces (only spaces) at both
// ends removed. Null when it cannot be opened, as for OpenBotFile.
BotFilePtr OpenNamedBotFile(const std::string& fileName);

// The bytes of the file a FileName names, opened as OpenNamedBotFile opens it, for a
// caller that reads some of them itself before the reader takes the rest.
std::unique_ptr<ByteSource> OpenNamedSource(const std::string& fileName);

// A bot file over the bytes of source.
BotFilePtr BotFileOver(std::unique_ptr<ByteSource> source);

// A bot file over bytes in memory (they must outlive the file), for tests and tools.
BotFilePtr BotFileFromText(std::string_view text);

// Starts file over on source, as a new file on it would begin, but with the buffers it
// has: for a caller that reads many files one after another and would otherwise make and
// free the buffers (about 96 KiB) for each. The old source is let go.
void RestartBotFile(BotFile& file, std::unique_ptr<ByteSource> source);

// The system's error number when the reading of file ended because a read failed; 0 when
// it ended, or is still going, at the end of the bytes. The reader takes a failed read as
// the end; a tool that must not take part of a file for all of it asks here.
int ReadError(const BotFile& file);

// From here on, the lines also carry the number an editor shows (LineSeen::editorLine),
// where a line feed alone ends a line too: for tools that point an author at a line. Before
// the first read; the reading itself stays the same.
void CountLineFeeds(BotFile& file);

// True when no byte is left to read. At the start of a file it reads the first chunk, so
// that Ahead then holds the file's first bytes.
bool AtEndOfFile(BotFile& file);

// The bytes read from the source and not yet taken as lines: at the start of a file after
// AtEndOfFile, its first bytes (up to kReadChunk).
std::string_view Ahead(const BotFile& file);

// ---- The format's pieces ----------------------------------------------------------------

// Reads lines until one is a wait line and returns it. When the file ends first, returns
// the last line read (then not a wait line), or "" when nothing was left to read.
std::string_view NextWaitLine(BotFile& file);

// The number a value line carries; no value when that number does not fit in 16 bits after
// rounding (half to even) or its number text is longer than 32,767 characters.
std::optional<std::int16_t> DecodeValue(std::string_view line);

// The keyword a line begins with, if it begins with one.
std::optional<Setting> KeywordOf(std::string_view line);

// How a line read as a value line carries its number, as an observer is told.
ValueForm FormOf(std::string_view line);

// text without the spaces at both ends; tabs and other white space stay.
std::string TrimSpaces(std::string_view text);

}  // namespace mdlBot
