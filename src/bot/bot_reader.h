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
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_file.h"
#include "bot/bot_info.h"
#include "bot/keyword_table.h"
#include "bot/read_observer.h"

namespace mdlBot {

// Fills bot from the file its FileName names, with the spaces (only spaces) at both ends
// of the path removed. Fields the file does not set keep their values. Reports nothing:
// a file that cannot be opened leaves the record unchanged. An observer, when given, is
// told what the pass does; the record comes out the same either way.
void ReadBotFile(BotRecord& bot, ReadObserver* observer = nullptr);

// Opens the bot file that a FileName names: the path with the spaces (only spaces) at both
// ends removed. Null when it cannot be opened, as for OpenBotFile.
std::unique_ptr<BotFile> OpenNamedBotFile(const std::string& fileName);

// The same pass over an already open bot file. This is the pass of the viewer and the shell
// extension, whose bot files are a few hundred bytes: it is built small.
void ReadBotStream(BotRecord& bot, BotFile& file, ReadObserver* observer = nullptr);

// How the pass without an observer can find its lines (line_scan.h): with the block test
// every processor runs, or with AVX2 where the processor has it.
enum class LineSearch { Baseline, Avx2 };

// True when this build and this processor can search with it.
bool CanSearchWith(LineSearch search);

// The best search this processor runs.
LineSearch BestLineSearch();

// ReadBotStream without an observer, built for speed on big files, with the given search
// (the baseline one where the processor cannot run it): the same record, from a pass with
// all it calls built into it, several times the code. For the tools, which may be given
// files of any size; tests and the fuzzer read with each search and compare.
void ReadBotStreamWith(LineSearch search, BotRecord& bot, BotFile& file);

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
