// The bot file reader on arbitrary bytes. Beyond not crashing, the record must keep what
// the reading rules promise whatever the file holds, the same bytes handed over in small
// uneven pieces must give the same record, and the lines must be the file's bytes split at
// its line breaks, also where the reader passes over lines in bulk.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "bot/fast_pass.h"
#include "fuzz_check.h"

using mdlBot::BotRecord;

namespace {

// Gives the text in pieces of uneven sizes (1 to 16 bytes for a short text, up to 4 KiB for a
// long one), taken from the text itself and from the count of pieces so far: a long run of
// one byte still comes in pieces of all sizes, not in thousands of single bytes.
struct PieceSource : mdlBot::ByteSource {
    explicit PieceSource(std::string_view t) : text(t), all(t), sizes(t.size() < 8192 ? 15 : 4095) {}
    std::size_t Read(char* buf, std::size_t size) override {
        std::size_t byte = all.empty() ? 0 : static_cast<unsigned char>(all[at]);
        if (++at == all.size()) at = 0;
        // 17 spreads the byte values over 0..4095, and the odd 1031 walks through all of it.
        std::size_t piece = 1 + ((byte * 17 + count++ * 1031) & sizes);
        std::size_t n = std::min(std::min(piece, size), text.size());
        std::memcpy(buf, text.data(), n);
        text.remove_prefix(n);
        return n;
    }
    std::string_view text, all;
    std::size_t sizes;     // the piece sizes less one, as a mask: 0..15 or 0..4095
    std::size_t at = 0;    // the byte of all that sizes the next piece
    std::size_t count = 0;
};

// The text as a plain file, read at offsets, as botinfo reads a big file in pieces.
struct OffsetText : mdlBot::ByteSource, mdlBot::OffsetReader {
    explicit OffsetText(std::string_view t) : text(t) {}
    std::size_t Read(char*, std::size_t) override { return 0; }  // read at offsets only
    OffsetReader* AtOffsets() override { return this; }
    std::size_t ReadAt(std::uint64_t offset, char* buf, std::size_t size, int&) override {
        if (offset >= text.size()) return 0;
        const std::size_t n = std::min<std::size_t>(size, text.size() - offset);
        std::memcpy(buf, text.data() + offset, n);
        return n;
    }
    std::uint64_t SizeWhenOpened() const override { return text.size(); }
    std::string_view text;
};

// Every pass reads through a bot file kept for its kind of source, started over on the next text with
// its buffers: a new file would make and free them (about 96 KiB) in each of the seven or
// fourteen passes of an input, and AddressSanitizer fills, poisons and quarantines every
// block. The file's own source is set to the text and handed back, so that nothing at all
// is allocated for a pass.
template <typename Source>
mdlBot::BotFile& Restarted(std::string_view text) {
    static mdlBot::BotFile file(std::make_unique<Source>(std::string_view{}));
    static_cast<Source&>(*file.source) = Source(text);
    mdlBot::RestartBotFile(file, std::move(file.source));
    return file;
}

// The text as a bot file, read in whole chunks or in pieces; valid until the next one.
mdlBot::BotFile& OpenText(std::string_view text, bool inPieces) {
    return inPieces ? Restarted<PieceSource>(text) : Restarted<mdlBot::TextSource>(text);
}

BotRecord Read(std::string_view text, BotRecord start, bool inPieces) {
    mdlBot::ReadBotStream(start, OpenText(text, inPieces));
    return start;
}

BotRecord ReadWith(mdlBot::LineSearch search, std::string_view text) {
    BotRecord bot;
    mdlBot::ReadBotStreamWith(search, bot, OpenText(text, false));
    return bot;
}

// The text read in pieces of a few bytes up to more than a read chunk, as its length says,
// scanned by the pass alone (the threads are the tests' to try): wherever the pieces cut its
// lines and line breaks. A long text in 8 or 9 pieces at most, each of which costs
// some time of its own.
BotRecord ReadInPieces(mdlBot::LineSearch search, std::string_view text) {
    static constexpr std::size_t kPieceBytes[] = {1, 2, 3, 4, 5, 7, 8, 13, 31, 64, 65, 127, 300, 4099, 65537};
    const std::size_t piece = std::max(kPieceBytes[text.size() % std::size(kPieceBytes)], text.size() / 8);
    BotRecord bot;
    mdlBot::ReadInPiecesWith(search, bot, Restarted<OffsetText>(text), {piece, 0});
    return bot;
}

bool IsFlag(mdlBot::Flag f) { return f == mdlBot::kFalse || f == mdlBot::kTrue; }

// Codes are written from index 1 on and only non-zero ones, so no code follows a zero.
template <typename Codes>
bool NoCodeAfterZero(const Codes& codes) {
    auto zero = std::find(codes.begin(), codes.end(), 0);
    return std::all_of(zero, codes.end(), [](std::int16_t c) { return c == 0; });
}

template <typename Codes>
bool AllZero(const Codes& codes) {
    return std::all_of(codes.begin(), codes.end(), [](std::int16_t c) { return c == 0; });
}

// Every 16-bit field of the record, in order.
constexpr std::size_t kFieldCount = mdlBot::kNameLength + 9 + mdlBot::kQWSkinLength;
using FieldValues = std::array<std::int16_t, kFieldCount>;

FieldValues Fields(const BotRecord& b) {
    const std::array single = {b.Shirt, b.Pants, b.TeamShirt, b.TeamPants, b.Skill, b.SkillSet,
                               b.Skin, b.SkinSet, b.QWSkinSet};
    static_assert(mdlBot::kNameLength + single.size() + mdlBot::kQWSkinLength == kFieldCount);
    FieldValues f;
    auto at = std::copy(b.NameCodes.begin(), b.NameCodes.end(), f.begin());
    at = std::copy(single.begin(), single.end(), at);
    std::copy(b.QWSkinCodes.begin(), b.QWSkinCodes.end(), at);
    return f;
}

void CheckRecord(const BotRecord& bot, std::string_view text) {
    const BotRecord cleared;
    FUZZ_CHECK(IsFlag(bot.SkillSet) && IsFlag(bot.SkinSet) && IsFlag(bot.QWSkinSet));
    // Skill and skin are written with their flags, and limited.
    FUZZ_CHECK(bot.SkillSet ? bot.Skill >= 0 && bot.Skill <= 200 : bot.Skill == 100);
    FUZZ_CHECK(bot.SkinSet ? bot.Skin >= 0 && bot.Skin <= 254 : bot.Skin == 0);
    // A colour from the file is at most 14; 15 is only ever the default.
    for (std::int16_t c : {bot.Shirt, bot.Pants, bot.TeamShirt, bot.TeamPants}) FUZZ_CHECK(c <= 15);
    FUZZ_CHECK(NoCodeAfterZero(bot.NameCodes));
    FUZZ_CHECK(NoCodeAfterZero(bot.QWSkinCodes));
    FUZZ_CHECK(bot.QWSkinSet || AllZero(bot.QWSkinCodes));
    FUZZ_CHECK(bot.FileName.empty());
    // Without a wait line nothing changes. Without a carriage return the file is one line,
    // the last: only a QW skin keyword there changes anything, and only QWSkinSet.
    if (text.find("wait;") == std::string_view::npos) FUZZ_CHECK(bot == cleared);
    if (text.find('\r') == std::string_view::npos) {
        BotRecord expected;
        if (text.substr(0, 12) == "wait;qwskin=") expected.QWSkinSet = mdlBot::kTrue;
        FUZZ_CHECK(bot == expected);
    }
}

// The reader writes fields and never reads them: started from a filled record, each field
// holds either its start value (and the read from a cleared record left it at its default)
// or the value the read from a cleared record gave it.
void CheckOnlyWrites(const BotRecord& fromCleared, std::string_view text) {
    BotRecord filled;
    filled.NameCodes.fill(-2);
    filled.QWSkinCodes.fill(-2);
    filled.Shirt = filled.Pants = filled.TeamShirt = filled.TeamPants = -2;
    filled.Skill = filled.Skin = -2;
    filled.SkillSet = filled.SkinSet = filled.QWSkinSet = 1;  // no reading sets a flag to 1
    const BotRecord fromFilled = Read(text, filled, false);

    const FieldValues defaults = Fields(BotRecord{}), start = Fields(filled),
                      cleared = Fields(fromCleared), after = Fields(fromFilled);
    for (std::size_t i = 0; i < after.size(); ++i)
        FUZZ_CHECK(after[i] == cleared[i] || (after[i] == start[i] && cleared[i] == defaults[i]));
}

// The file's lines by the rule: a line ends at CR or CR LF; LF alone belongs to the line.
// Into lines, which keeps its room from text to text.
void SlowLines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, cr - start));
        start = cr + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
}

void CheckLines(std::string_view text, const std::vector<std::string_view>& expected,
                bool inPieces) {
    mdlBot::BotFile& file = OpenText(text, inPieces);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(mdlBot::ReadLine(file));
        const std::string_view whole = expected[i];
        FUZZ_CHECK(mdlBot::CurrentLine(file) == whole.substr(0, mdlBot::kMaxKeptLine));
        FUZZ_CHECK(file.lineCut == (whole.size() > mdlBot::kMaxKeptLine));
        // The file is at its end exactly after its last line.
        FUZZ_CHECK(mdlBot::AtEnd(file) == (i + 1 == expected.size()));
    }
    FUZZ_CHECK(!mdlBot::ReadLine(file));
    FUZZ_CHECK(mdlBot::AtEnd(file));
}

// The way to the next wait line that passes over the lines before it in bulk, against the
// same lines, and mixed with ReadLine as the text's bytes say: each may follow the other
// anywhere, also across the chunks, and the line count stays right.
using LineSearch = bool (*)(mdlBot::BotFile&, std::string_view);

void CheckWaitLines(std::string_view text, const std::vector<std::string_view>& expected,
                    bool inPieces, LineSearch readLineBeginningWith) {
    constexpr std::string_view kWait = "wait;";
    mdlBot::BotFile& file = OpenText(text, inPieces);
    std::size_t read = 0;  // lines read so far
    for (std::size_t step = 0; read < expected.size(); ++step) {
        std::size_t line = read;
        if (static_cast<unsigned char>(text[step % text.size()]) % 2 == 0) {
            FUZZ_CHECK(mdlBot::ReadLine(file));
        } else {
            // The next wait line, or the file's last line when none comes.
            while (line + 1 < expected.size() && !expected[line].starts_with(kWait)) ++line;
            FUZZ_CHECK(readLineBeginningWith(file, kWait));
        }
        read = line + 1;
        FUZZ_CHECK(mdlBot::CurrentLine(file) == expected[line].substr(0, mdlBot::kMaxKeptLine));
        FUZZ_CHECK(file.lineCut == (expected[line].size() > mdlBot::kMaxKeptLine));
        FUZZ_CHECK(file.lineNumber == static_cast<long long>(read));
        FUZZ_CHECK(file.editorLine == file.lineNumber);  // no line feeds are counted
        FUZZ_CHECK(mdlBot::AtEnd(file) == (read == expected.size()));
    }
    FUZZ_CHECK(!readLineBeginningWith(file, kWait));
    FUZZ_CHECK(mdlBot::AtEnd(file));
}

// The line search of an input: the baseline one or AVX2 (where it runs), as the text's length
// says, so that across inputs both come up and each input pays for one pass of each kind.
bool WithAvx2(std::string_view text) {
    return text.size() / 2 % 2 == 1 && mdlBot::CanSearchWith(mdlBot::LineSearch::Avx2);
}

void CheckFile(std::string_view text) {
    // The pass botinfo reads with, built for speed; the viewer's small pass, in pieces, and
    // the observing pass of botinfo --check must leave the same record.
    const bool avx2 = WithAvx2(text);
    const mdlBot::LineSearch fastest = avx2 ? mdlBot::LineSearch::Avx2 : mdlBot::LineSearch::Baseline;
    const BotRecord bot = ReadWith(fastest, text);
    CheckRecord(bot, text);
    FUZZ_CHECK(Read(text, BotRecord{}, true) == bot);
    FUZZ_CHECK(ReadInPieces(fastest, text) == bot);
    BotRecord observed;
    mdlBot::ReadObserver observer;
    mdlBot::ReadBotStream(observed, OpenText(text, false), &observer);
    FUZZ_CHECK(observed == bot);
    CheckOnlyWrites(bot, text);
    static std::vector<std::string_view> lines;  // its room is kept from input to input
    SlowLines(text, lines);
    CheckLines(text, lines, false);
    CheckLines(text, lines, true);
    // In whole chunks or in pieces as the text's length says, and with the other search.
    LineSearch search = &mdlBot::ReadLineBeginningWith<mdlBot::BaselineSearch>;
#if KOLVANE_AVX2_SEARCH
    if (!avx2 && mdlBot::CanSearchWith(mdlBot::LineSearch::Avx2))
        search = &mdlBot::ReadLineBeginningWith<mdlBot::Avx2Search>;
#endif
    CheckWaitLines(text, lines, text.size() % 2 == 1, search);
}

}  // namespace

// AddressSanitizer keeps each freed block out of use for a while, to catch a use after free.
// The passes allocate nothing, and what goes through the quarantine is mostly
// libFuzzer's copy of each input: 16 MiB holds what the last thousands of inputs gave back,
// runs as fast as the usual 256 MiB, and keeps the fuzzer at about 80 MiB instead of 290.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

// The bytes as a file, and, when they hold the short form of long runs, also that longer
// file (fuzz_check.h), which reaches lines longer than the reader keeps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFile(text);
    static std::string expanded;  // its room is kept from input to input
    ExpandInto(text, expanded);
    if (expanded != text) CheckFile(expanded);
    return 0;
}
