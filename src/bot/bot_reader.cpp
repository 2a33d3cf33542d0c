#include "bot/bot_reader.h"

#include <algorithm>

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

// Tested in this order; no keyword is the beginning of another.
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

const Keyword* MatchKeyword(std::string_view line) {
    if (line.size() <= kWait.size() || kKeywordLetters.find(line[kWait.size()]) == line.npos)
        return nullptr;
    for (const Keyword& k : kKeywords)
        if (BeginsWith(line, k.text)) return &k;
    return nullptr;
}

// The value of a number text: an optional sign, digits with at most one decimal point, and
// at most one trailing space, rounded half to even on its exact decimal value. Any other
// text is not numeric and carries 32. Works on texts of any length without overflow.
std::optional<std::int16_t> NumberValue(std::string_view text) {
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
    if (!anyDigit || i != text.size()) return kNotNumeric;
    if (huge) return std::nullopt;

    bool roundUp = firstFraction > 5 ||
                   (firstFraction == 5 && (restOfFraction || magnitude % 2 == 1));
    long value = (magnitude + (roundUp ? 1 : 0)) * (negative ? -1 : 1);
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// One value keyword: reads its value line and stores it. False when the file ended.
bool ReadSingle(BotRecord& bot, BotFile& file, const Keyword& k, std::int16_t& value) {
    std::string_view line = NextWaitLine(file);
    if (AtEnd(file)) return false;  // a value on the file's last line is not used
    if (k.flag) bot.*k.flag = kTrue;
    if (auto decoded = DecodeValue(line)) value = *decoded;
    value = k.limit(value);
    bot.*k.field = value;
    return true;
}

// A name or QW skin: codes until one carries 0 or all positions are filled. The line that
// ends the sequence is consumed. False when the file ended.
bool ReadSequence(BotRecord& bot, BotFile& file, const Keyword& k, std::int16_t& value) {
    if (k.flag) bot.*k.flag = kTrue;
    std::int16_t* codes = k.codes(bot);
    std::string_view line = NextWaitLine(file);
    if (AtEnd(file)) return false;
    if (auto decoded = DecodeValue(line)) value = *decoded;
    for (int count = 0; value != 0 && count < k.maxCodes;) {
        codes[count++] = value;
        line = NextWaitLine(file);
        if (AtEnd(file)) return false;
        if (auto decoded = DecodeValue(line)) value = *decoded;
    }
    return true;
}

}  // namespace

std::string_view NextWaitLine(BotFile& file) {
    std::string_view line;
    while (ReadLine(file)) {
        line = CurrentLine(file);
        if (BeginsWith(line, kWait)) break;
    }
    return line;
}

std::optional<std::int16_t> DecodeValue(std::string_view line) {
    if (BeginsWith(line, kRand)) return kRandomColor;
    if (BeginsWith(line, kImpulseZero)) return 0;
    if (!BeginsWith(line, kImpulse)) return 0;
    // The rest is the line with its first "wait;impulse " taken out, as RemoveText gives
    // it; as the line begins with that text, it is the line from its 14th character on,
    // taken here as a view: no copy on the reader's hot path.
    std::string_view number = line.substr(kImpulse.size());
    std::size_t space = number.find(' ');
    if (space != std::string_view::npos) number = number.substr(0, space + 1);
    if (number.size() > kMaxNumberText) return std::nullopt;
    return NumberValue(number);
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

void ReadBotStream(BotRecord& bot, BotFile& file) {
    std::int16_t value = 0;  // survives across keywords: a value line without a value reuses it
    std::string_view line = NextWaitLine(file);  // the first wait line counts even if it is the last
    for (;;) {
        if (const Keyword* k = MatchKeyword(line)) {
            if (k->kind == Kind::AddBot) return;
            bool more = k->kind == Kind::Single ? ReadSingle(bot, file, *k, value)
                                                : ReadSequence(bot, file, *k, value);
            if (!more) return;
        }
        if (AtEnd(file)) return;
        line = NextWaitLine(file);
    }
}

void ReadBotFile(BotRecord& bot) {
    std::unique_ptr<BotFile> file = OpenBotFile(TrimSpaces(bot.FileName));
    if (!file) return;
    ReadBotStream(bot, *file);
}

}  // namespace mdlBot
