// The passes without an observer built for speed, for the tools, which may be given bot
// files of any size: over the file from start to end, and over a big plain file read in
// pieces side by side (piece_pass.h). Apart from the small pass of bot_reader.cpp, so that
// the viewer and the shell extension, which never read with them, carry none of their code.
#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "bot/fast_pass.h"
#include "bot/piece_pass.h"
#include "bot/read_pass.h"

namespace mdlBot {
namespace {

using namespace read_pass;

// The baseline block test under a name of this file's own, so that the functions of the
// pass below are this file's own too, and not those of the small pass (bot_reader.cpp): the
// same templates with the same search, of which the linker keeps one, built either way.
// Where the compiler builds in only part of what the fast pass calls (Clang's flatten takes
// only the calls written in the function itself), the rest is then still built for speed.
struct OwnBaselineSearch : BaselineSearch {};

// The fast pass without an observer, for each block test. Everything it calls is built into
// it (flatten), the search of each line included: the test of a block is then a few
// instructions in the loop, and a pass built for newer processors calls no code that is not.
__attribute__((flatten)) void ReadUnobserved(BotRecord& bot, BotFile& file) {
    Read<false, OwnBaselineSearch>(bot, file, nullptr);
}

#if KOLVANE_AVX2_SEARCH
KOLVANE_FOR_AVX2 __attribute__((flatten)) void ReadUnobservedAvx2(BotRecord& bot, BotFile& file) {
    Read<false, Avx2Search>(bot, file, nullptr);
}
#endif

// The scan of a piece, built the same way for each block test.
__attribute__((flatten)) void ScanPieceBaseline(Scanner& with, std::uint64_t begin, std::uint64_t end,
                                                Piece& piece) {
    ScanPiece<OwnBaselineSearch>(with, begin, end, piece);
}

#if KOLVANE_AVX2_SEARCH
KOLVANE_FOR_AVX2 __attribute__((flatten)) void ScanPieceAvx2(Scanner& with, std::uint64_t begin,
                                                             std::uint64_t end, Piece& piece) {
    ScanPiece<Avx2Search>(with, begin, end, piece);
}
#endif

// The pass over the wait lines of the pieces, with the next line of a piece built in.
__attribute__((flatten)) void ReadPieces(BotRecord& bot, PieceWaitLines& lines) {
    Pass<false>(bot, lines);
}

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

void ReadInPiecesWith(LineSearch search, BotRecord& bot, BotFile& file, const PiecePlan& plan) {
    ScanFunction scan = ScanPieceBaseline;
#if KOLVANE_AVX2_SEARCH
    if (search == LineSearch::Avx2 && CanSearchWith(search)) scan = ScanPieceAvx2;
#endif
    std::optional<DescriptorReads> descriptor;
    OffsetReader* reader = ReadsAtOffsets(file, descriptor);
    // A source that does not read at offsets, such as a plain file read from before, is read
    // on from its place: the same record, on one thread.
    if (!reader) return ReadBotStreamWith(search, bot, file);
    // The file's own buffers scan pieces too, as it reads nothing itself meanwhile; its
    // source is kept aside, and given back with the file at its end.
    std::unique_ptr<ByteSource> source = std::move(file.source);
    int error = 0;
    {
        PieceWaitLines lines(*reader, plan, scan, file);
        ReadPieces(bot, lines);
        error = lines.Error();
    }
    RestartBotFile(file, std::move(source));
    file.drained = true;
    file.piecesError = error;
}

void ReadBotStreamFast(BotRecord& bot, BotFile& file) {
#if KOLVANE_PIECE_HELPERS
    if (const std::optional<PiecePlan> plan = PiecePlanFor(file))
        return ReadInPiecesWith(BestLineSearch(), bot, file, *plan);
#endif
    ReadBotStreamWith(BestLineSearch(), bot, file);
}

}  // namespace mdlBot
