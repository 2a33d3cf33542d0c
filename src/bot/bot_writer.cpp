#include "bot/bot_writer.h"

#include <cstddef>
#include <limits>
#include <span>

#include "bot/record_fields.h"

namespace mdlBot {
namespace {

// What the writer relies on beyond RulesAreWhole: a one-value keyword sets its flag with its
// value, so a set flag always comes with a value within the limits.
constexpr bool FlagsAsTheWriterKnowsThem() {
    for (const KeywordRule& k : kKeywordTable)
        if (k.kind == KeywordKind::OneValue && k.flag && k.flagWhen != FlagWhen::WithValue)
            return false;
    return true;
}
static_assert(FlagsAsTheWriterKnowsThem(), "a one-value keyword's flag comes with its value");

// The names of a keyword's field and flag, as botinfo --json prints them, for the reasons.
struct FieldNames {
    std::string_view field;
    std::string_view flag;
};

constexpr FieldNames NamesOf(const KeywordRule& k) {
    return {k.codes ? CodesName(k.codes) : k.field ? FieldName(k.field) : std::string_view{},
            k.flag ? FieldName(k.flag) : std::string_view{}};
}

std::string Quoted(std::string_view text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

std::span<const std::int16_t> CodesOf(const KeywordRule& k, const BotRecord& bot) {
    // The accessor takes a record to write into; it is only read here.
    return {k.codes(const_cast<BotRecord&>(bot)), static_cast<std::size_t>(k.maxCodes)};
}

bool Within(const KeywordRule& k, std::int16_t value) { return Limited(k, value) == value; }

// The values a keyword's limits let through, such as "0..200" or "at most 14".
std::string LimitsText(const KeywordRule& k) {
    if (k.lower && k.upper) return std::to_string(*k.lower) + ".." + std::to_string(*k.upper);
    if (k.upper) return "at most " + std::to_string(*k.upper);
    if (k.lower) return "at least " + std::to_string(*k.lower);
    return "any value";
}

bool IsSet(const KeywordRule& k, const BotRecord& bot) {
    static const BotRecord cleared;
    switch (k.kind) {
        case KeywordKind::OneValue:
            return k.flag ? bot.*k.flag == kTrue : bot.*k.field != cleared.*k.field;
        case KeywordKind::Sequence:
            // The name has no flag and is always written (an empty one as its zero line).
            return k.flag ? bot.*k.flag == kTrue : true;
        case KeywordKind::End:
            return false;
    }
    return false;
}

std::optional<std::string> WhyNotOneValue(const KeywordRule& k, const BotRecord& bot) {
    static const BotRecord cleared;
    const FieldNames names = NamesOf(k);
    const std::int16_t value = bot.*k.field, initial = cleared.*k.field;
    const std::string field = std::string(names.field) + " is " + std::to_string(value);
    if (k.flag && bot.*k.flag != kTrue && value != initial)
        return field + " while " + std::string(names.flag) + " is 0: the field changes only with " +
               std::string(names.flag) + ", when a value line of " + Quoted(k.text) +
               " is read, and stays " + std::to_string(initial) + " otherwise";
    if (IsSet(k, bot) && !Within(k, value)) {
        std::string why = field + ", but " + Quoted(k.text) + " stores " + LimitsText(k) +
                          " (a value beyond becomes " + std::to_string(Limited(k, value)) + ")";
        if (!k.flag)
            why += ", and " + std::to_string(initial) + " stands only where the file gives none";
        return why;
    }
    return std::nullopt;
}

std::optional<std::string> WhyNotSequence(const KeywordRule& k, const BotRecord& bot) {
    const FieldNames names = NamesOf(k);
    const std::span<const std::int16_t> codes = CodesOf(k, bot);
    for (std::size_t i = 1; i < codes.size(); ++i) {
        if (codes[i - 1] == 0 && codes[i] != 0)
            return std::string(names.field) + " holds " + std::to_string(codes[i]) + " at code " +
                   std::to_string(i + 1) + " after a 0 at code " + std::to_string(i) + ", but " +
                   Quoted(k.text) +
                   " stores codes from code 1 on and stops at the first 0, so no code follows a 0";
    }
    bool anyCode = false;
    for (std::int16_t c : codes) anyCode = anyCode || c != 0;
    if (k.flag && bot.*k.flag != kTrue && anyCode)
        return std::string(names.field) + " holds codes while " + std::string(names.flag) +
               " is 0, but " + Quoted(k.text) + " sets " + std::string(names.flag) +
               " before it stores a code";
    return std::nullopt;
}

void AddLine(std::string& out, std::string_view line) {
    out += line;
    out += kLineEnd;
}

void AddNumber(std::string& out, std::int16_t value) {
    AddLine(out, std::string(kImpulseText) + std::to_string(value));
}

}  // namespace

std::optional<std::string> WhyNoFileGives(const BotRecord& bot) {
    for (const KeywordRule& k : kKeywordTable) {
        if (k.flag && bot.*k.flag != kFalse && bot.*k.flag != kTrue)
            return std::string(NamesOf(k).flag) + " is " + std::to_string(bot.*k.flag) +
                   ", but a flag is 0 (not set) or -1 (set)";
        std::optional<std::string> why;
        if (k.kind == KeywordKind::OneValue) why = WhyNotOneValue(k, bot);
        if (k.kind == KeywordKind::Sequence) why = WhyNotSequence(k, bot);
        if (why) return why;
    }
    return std::nullopt;
}

std::string BotFileText(const BotRecord& bot, std::string_view madeBy) {
    std::string comment = "// " + std::string(madeBy);
    for (char& c : comment)
        if (c == '\r' || c == '\n') c = ' ';
    std::string out;
    AddLine(out, comment);
    for (const KeywordRule& k : kKeywordTable) {
        if (!IsSet(k, bot)) continue;
        AddLine(out, k.text);
        if (k.kind == KeywordKind::Sequence) {
            for (std::int16_t code : CodesOf(k, bot)) {
                if (code == 0) break;
                AddNumber(out, code);
            }
            AddLine(out, kImpulseZeroText);
        } else if (TakesRandom(k) && bot.*k.field == kRandValue) {
            AddLine(out, kRandText);
        } else {
            AddNumber(out, bot.*k.field);
        }
    }
    AddLine(out, RuleOf(Setting::AddBot).text);
    return out;
}

}  // namespace mdlBot
