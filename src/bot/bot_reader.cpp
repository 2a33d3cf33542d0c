#include "bot/bot_reader.h"

#include <algorithm>
#include <iterator>

namespace mdlBot {
namespace {

constexpr std::string_view kWait = "wait;";
constexpr std::string_view kImpulse = "wait;impulse ";
constexpr std::string_view kImpulseZero = "wait;impulse_0";
constexpr std::string_view kRand = "wait;rand";
constexpr std::size_t kMaxNumberText = 32767;
constexpr std::int16_t kNotNumeric = 32;  // what a non-numeric impulse carries: a space

// A byte loop: the heads are a few characters long and most lines differ early, so this
// beats a call to memcmp on the reader's hot path.
bool BeginsWith(std::string_view line, std::string_view head) {
    if (line.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (line[i] != head[i]) return false;
    return true;
}

std::int16_t ColourLimit(std::int16_t v) { return std::min<std::int16_t>(v, kRandomColor); }
std::int16_t SkinLimit(std::int16_t v) { return std::clamp<std::int16_t>(v, 0, 254); }
std::int16_t SkillLimit(std::int16_t v) { return std::clamp<std::int16_t>(v, 0, 200); }

enum class Kind { Sequence, Single, AddBot };

struct Keyword {
    std::string_view text;
    Kind kind;
    // Single value: the field, its limit rule and the flag set with it (or none).
    std::int16_t BotRecord::*field = nullptr;
    std::int16_t (*limit)(std::int16_t) = nullptr;
    Flag BotRecord::*flag = nullptr;
    // Sequence: where the codes go and how many fit; the flag is set before any code.
    std::int16_t* (*codes)(BotRecord&) = nullptr;
    int maxCodes = 0;
};

std::int16_t* NameCodesOf(BotRecord& b) { return b.NameCodes.data(); }
std::int16_t* QWSkinCodesOf(BotRecord& b) { return b.QWSkinCodes.data(); }

// Tested in this order, the order of Setting; no keyword is the beginning of another.
constexpr Keyword kKeywords[] = {
    {"wait;name=", Kind::Sequence, nullptr, nullptr, nullptr, NameCodesOf, kNameLength},
    {"wait;shirt=", Kind::Single, &BotRecord::Shirt, ColourLimit},
    {"wait;pants=", Kind::Single, &BotRecord::Pants, ColourLimit},
    {"wait;teamshirt=", Kind::Single, &BotRecord::TeamShirt, ColourLimit},
    {"wait;teampants=", Kind::Single, &BotRecord::TeamPants, ColourLimit},
    {"wait;skin=", Kind::Single, &BotRecord::Skin, SkinLimit, &BotRecord::SkinSet},
    {"wait;qwskin=", Kind::Sequence, nullptr, nullptr, &BotRecord::QWSkinSet, QWSkinCodesOf,
     kQWSkinLength},
    {"wait;skill=", Kind::Single, &BotRecord::Skill, SkillLimit, &BotRecord::SkillSet},
    {"wait;addbot", Kind::AddBot},
};

// The letters that follow "wait;" in the keywords. Most wait lines are value lines
// ("wait;impulse ..."), and this rejects them at once.
constexpr std::string_view kKeywordLetters = "nsptqa";

constexpr bool KeywordLettersComplete() {
    for (const Keyword& k : kKeywords)
        if (k.text.substr(0, kWait.size()) != kWait ||
            kKeywordLetters.find(k.text[kWait.size()]) == std::string_view::npos)
            return false;
    return true;
}
static_assert(KeywordLettersComplete(), "every keyword is a wait line with a listed letter");
static_assert(std::size(kKeywords) == std::size_t(Setting::AddBot) + 1, "one keyword per setting");

// A byte loop: find() would call memchr for each wait line.
constexpr bool IsKeywordLetter(char c) {
    for (char letter : kKeywordLetters)
        if (c == letter) return true;
    return false;
}

Setting SettingOf(const Keyword& k) { return static_cast<Setting>(&k - kKeywords); }

const Keyword* MatchKeyword(std::string_view line) {
    if (line.size() <= kWait.size() || !IsKeywordLetter(line[kWait.size()])) return nullptr;
    for (const Keyword& k : kKeywords)
        if (k.text[kWait.size()] == line[kWait.size()] && BeginsWith(line, k.text)) return &k;
    return nullptr;
}

// What a value line carries, and in which form: every form but NoValue carries a number.
// Kept as two plain fields, not an optional, so that it comes back in a register: built
// piece by piece in memory and read back whole, it stalled the reader on every value line.
struct Decoded {
    ValueForm form;
    std::int16_t number = 0;

    std::optional<std::int16_t> value() const {
        if (form == ValueForm::NoValue) return std::nullopt;
        return number;
    }
};

// The value of a number text: an optional sign, digits with at most one decimal point, and
// at most one trailing space, rounded half to even on its exact decimal value. Any other
// text is not numeric and carries 32. Works on texts of any length without overflow.
Decoded NumberValue(std::string_view text) {
    if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    long magnitude = 0;  // the integer part, as long as it has at most 6 significant digits
    bool huge = false;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        anyDigit = true;
        if (magnitude >= 100000) huge = true;
        else magnitude = magnitude * 10 + (text[i] - '0');
    }
    int firstFraction = 0;       // the first digit after the point
    bool restOfFraction = false; // any non-zero digit after that one
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (std::size_t k = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++k) {
            anyDigit = true;
            if (k == 0) firstFraction = text[i] - '0';
            else if (text[i] != '0') restOfFraction = true;
        }
    }
    if (!anyDigit || i != text.size()) return {ValueForm::NotNumeric, kNotNumeric};
    if (huge) return {ValueForm::NoValue};

    bool roundUp = firstFraction > 5 ||
                   (firstFraction == 5 && (restOfFraction || magnitude % 2 == 1));
    long value = (magnitude + (roundUp ? 1 : 0)) * (negative ? -1 : 1);
    if (value < -32768 || value > 32767) return {ValueForm::NoValue};
    return {ValueForm::Number, static_cast<std::int16_t>(value)};
}

inline Decoded DecodeLine(std::string_view line) {
    // starts_with on a fixed text compiles to a word compare or two.
    if (line.starts_with(kRand)) return {ValueForm::Random, kRandomColor};
    if (line.starts_with(kImpulseZero)) return {ValueForm::Zero, 0};
    if (!line.starts_with(kImpulse)) return {ValueForm::Other, 0};
    // The rest is the line with its first "wait;impulse " taken out, as RemoveText gives
    // it; as the line begins with that text, it is the line from its 14th character on,
    // taken here as a view: no copy on the reader's hot path.
    std::string_view number = line.substr(kImpulse.size());
    std::size_t space = number.find(' ');
    if (space != std::string_view::npos) number = number.substr(0, space + 1);
    if (number.size() > kMaxNumberText) return {ValueForm::NoValue};
    return NumberValue(number);
}

// The pass exists twice: Told = false with every report compiled out, which is what the
// viewer runs, and Told = true, which tells an observer what each line did.

LineSeen Seen(const BotFile& file) { return {file.lineNumber, CurrentLine(file), file.lineCut}; }

std::optional<Setting> KeywordOf(std::string_view line) {
    if (const Keyword* k = MatchKeyword(line)) return SettingOf(*k);
    return std::nullopt;
}

template <bool Told>
std::string_view WaitLine(BotFile& file, ReadObserver* observer) {
    if constexpr (!Told) {
        // Nobody is told of the lines before the wait line: they go by in bulk.
        return ReadLineBeginningWith(file, kWait) ? CurrentLine(file) : std::string_view{};
    } else {
        std::string_view line;
        while (ReadLine(file)) {
            line = CurrentLine(file);
            if (BeginsWith(line, kWait)) break;
            observer->PassedOver(Seen(file));
        }
        return line;
    }
}

// The file ended where a value line of k was looked for; line is what was read last.
template <bool Told>
bool ValueMissing(ReadObserver* observer, const BotFile& file, std::string_view line,
                  const Keyword& k) {
    if constexpr (Told) {
        EndReason why = BeginsWith(line, kWait) ? EndReason::LastLineNotUsed
                                                : EndReason::NoValueLine;
        observer->End({why, Seen(file), SettingOf(k)});
    }
    return false;
}

// One value keyword: reads its value line and stores it. False when the file ended.
template <bool Told>
bool ReadSingle(BotRecord& bot, BotFile& file, const Keyword& k, std::int16_t& value,
                ReadObserver* observer) {
    std::string_view line = WaitLine<Told>(file, observer);
    // A value on the file's last line is not used.
    if (AtEnd(file)) return ValueMissing<Told>(observer, file, line, k);
    if (k.flag) bot.*k.flag = kTrue;
    Decoded decoded = DecodeLine(line);
    if (std::optional<std::int16_t> v = decoded.value()) value = *v;
    std::int16_t working = value;
    value = k.limit(value);
    bot.*k.field = value;
    if constexpr (Told)
        observer->Value({Seen(file), SettingOf(k), KeywordOf(line), decoded.form, decoded.value(),
                         working, value, ValueUse::Stored});
    return true;
}

// A name or QW skin: codes until one carries 0 or all positions are filled. The line that
// ends the sequence is consumed. False when the file ended.
template <bool Told>
bool ReadSequence(BotRecord& bot, BotFile& file, const Keyword& k, std::int16_t& value,
                  ReadObserver* observer) {
    if (k.flag) bot.*k.flag = kTrue;
    std::int16_t* codes = k.codes(bot);
    std::string_view line = WaitLine<Told>(file, observer);
    if (AtEnd(file)) return ValueMissing<Told>(observer, file, line, k);
    Decoded decoded = DecodeLine(line);
    if (std::optional<std::int16_t> v = decoded.value()) value = *v;
    int count = 0;
    while (value != 0 && count < k.maxCodes) {
        codes[count++] = value;
        if constexpr (Told)
            observer->Value({Seen(file), SettingOf(k), KeywordOf(line), decoded.form,
                             decoded.value(), value, value, ValueUse::Code, count});
        line = WaitLine<Told>(file, observer);
        if (AtEnd(file)) return ValueMissing<Told>(observer, file, line, k);
        decoded = DecodeLine(line);
        if (std::optional<std::int16_t> v = decoded.value()) value = *v;
    }
    if constexpr (Told)
        observer->Value({Seen(file), SettingOf(k), KeywordOf(line), decoded.form, decoded.value(),
                         value, value,
                         value == 0 ? ValueUse::EndedSequence : ValueUse::SequenceFull});
    return true;
}

template <bool Told>
void Read(BotRecord& bot, BotFile& file, ReadObserver* observer) {
    std::int16_t value = 0;  // survives across keywords: a value line without a value reuses it
    // The first wait line counts even if it is the last.
    std::string_view line = WaitLine<Told>(file, observer);
    for (;;) {
        if (const Keyword* k = MatchKeyword(line)) {
            if constexpr (Told) observer->Keyword(Seen(file), SettingOf(*k));
            if (k->kind == Kind::AddBot) {
                if constexpr (Told) observer->End({EndReason::AddBot, Seen(file), std::nullopt});
                return;
            }
            bool more = k->kind == Kind::Single ? ReadSingle<Told>(bot, file, *k, value, observer)
                                                : ReadSequence<Told>(bot, file, *k, value, observer);
            if (!more) return;
        } else if constexpr (Told) {
            if (BeginsWith(line, kWait)) observer->Stray(Seen(file), DecodeLine(line).form);
        }
        if (AtEnd(file)) {
            if constexpr (Told) observer->End({EndReason::EndOfFile, Seen(file), std::nullopt});
            return;
        }
        line = WaitLine<Told>(file, observer);
    }
}

}  // namespace

std::string_view NextWaitLine(BotFile& file) {
    return WaitLine<false>(file, nullptr);
}

std::optional<std::int16_t> DecodeValue(std::string_view line) {
    return DecodeLine(line).value();
}

std::string_view KeywordText(Setting setting) {
    return kKeywords[static_cast<std::size_t>(setting)].text;
}

std::string RemoveText(std::string_view text, std::string_view piece) {
    std::size_t at = text.find(piece);
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, at));
    out += text.substr(at + piece.size());
    return out;
}

std::string TrimSpaces(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::unique_ptr<BotFile> OpenNamedBotFile(const std::string& fileName) {
    return OpenBotFile(TrimSpaces(fileName));
}

void ReadBotStream(BotRecord& bot, BotFile& file, ReadObserver* observer) {
    if (observer) Read<true>(bot, file, observer);
    else Read<false>(bot, file, nullptr);
}

void ReadBotFile(BotRecord& bot, ReadObserver* observer) {
    std::unique_ptr<BotFile> file = OpenNamedBotFile(bot.FileName);
    if (!file) {
        if (observer) observer->End({EndReason::CouldNotOpen, {}, std::nullopt});
        return;
    }
    ReadBotStream(bot, *file, observer);
}

}  // namespace mdlBot
