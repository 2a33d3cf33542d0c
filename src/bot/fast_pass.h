// The reader's passes built for speed, by the way they find their lines (line_scan.h): with
// the block test every processor runs, or with AVX2 where the processor has it.
// ReadBotStreamFast takes the best; the reader's tests and the fuzzer read with each and
// compare.
#pragma once

#include <cstddef>
#include <optional>

#include "bot/bot_reader.h"

namespace mdlBot {

enum class LineSearch { Baseline, Avx2 };

// True when this build and this processor can search with it.
bool CanSearchWith(LineSearch search);

// The best search this processor runs.
LineSearch BestLineSearch();

// ReadBotStreamFast with the given search (the baseline one where the processor cannot
// run it).
void ReadBotStreamWith(LineSearch search, BotRecord& bot, BotFile& file);

// How a big plain file is read in pieces side by side (piece_pass.h).
struct PiecePlan {
    std::size_t pieceBytes;
    // The threads that scan pieces beside the caller's; with none the caller scans each
    // piece itself when the pass comes to it.
    unsigned helpers;
};

// How ReadBotStreamFast reads file: in pieces when it is an unread plain file big enough to
// be worth it and the machine has more than one core to read it with; otherwise none.
std::optional<PiecePlan> PiecePlanFor(BotFile& file);

// ReadBotStreamFast's pass over a file read in pieces by plan: file is unread, and its
// source reads at offsets; one that does not (a plain file read from before) is read on from
// its place by ReadBotStreamWith instead. The file stands at its end afterwards.
void ReadInPiecesWith(LineSearch search, BotRecord& bot, BotFile& file, const PiecePlan& plan);

}  // namespace mdlBot
