// The reader's passes built for speed, by the way they find their lines (line_scan.h): with
// the block test every processor runs, or with AVX2 where the processor has it.
// ReadBotStreamFast takes the best; the reader's tests and the fuzzer read with each and
// compare.
#pragma once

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

}  // namespace mdlBot
