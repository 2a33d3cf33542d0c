// The passes without an observer built for speed, for the tools, which may be given bot
// files of any size. Apart from the small pass of bot_reader.cpp, so that the viewer and the
// shell extension, which never read with them, carry none of their code.
#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "bot/fast_pass.h"
#include "bot/read_pass.h"

namespace mdlBot {
namespace {

using namespace read_pass;

// The fast pass without an observer, for each block test. Everything it calls is built into
// it (flatten), the search of each line included: the test of a block is then a few
// instructions in the loop, and a pass built for newer processors calls no code that is not.
__attribute__((flatten)) void ReadUnobserved(BotRecord& bot, BotFile& file) {
    Read<false, BaselineSearch>(bot, file, nullptr);
}

#if KOLVANE_AVX2_SEARCH
KOLVANE_FOR_AVX2 __attribute__((flatten)) void ReadUnobservedAvx2(BotRecord& bot, BotFile& file) {
    Read<false, Avx2Search>(bot, file, nullptr);
}
#endif

}  // namespace

bool CanSearchWith(LineSearch search) {
#if KOLVANE_AVX2_SEARCH
    static const bool avx2 = Avx2SearchRuns();
    return search == LineSearch::Baseline || avx2;
#else
    return search == LineSearch::Baseline;
#endif
}

LineSearch BestLineSearch() {
    return CanSearchWith(LineSearch::Avx2) ? LineSearch::Avx2 : LineSearch::Baseline;
}

void ReadBotStreamWith(LineSearch search, BotRecord& bot, BotFile& file) {
#if KOLVANE_AVX2_SEARCH
    if (search == LineSearch::Avx2 && CanSearchWith(search)) return ReadUnobservedAvx2(bot, file);
#endif
    (void)search;
    ReadUnobserved(bot, file);
}

void ReadBotStreamFast(BotRecord& bot, BotFile& file) {
    ReadBotStreamWith(BestLineSearch(), bot, file);
}

}  // namespace mdlBot
