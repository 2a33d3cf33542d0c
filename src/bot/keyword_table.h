// The keyword table: what each keyword line of a bot file means. The reader reads by it,
// and the tools take every keyword, kind, count, limit and flag from it, so a rule changed
// here changes the reader and everything said about it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "bot/bot_format.h"
#include "bot/bot_info.h"

namespace mdlBot {

// The settings a keyword line stands for, in the order of the table.
enum class Setting { Name, Shirt, Pants, TeamShirt, TeamPants, Skin, QWSkin, Skill, AddBot };

enum class KeywordKind {
    Sequence,  // one value line per code, until one carries 0 or all the codes are stored
    OneValue,  // exactly one value line
    End,       // the bot ends here; nothing after it is read
};

// When a keyword sets its flag to true.
enum class FlagWhen {
    None,       // it has no flag
    AtKeyword,  // as soon as its keyword line is read, before a value line is looked for
    WithValue,  // once its value line is read and the file goes on after that line
};

struct KeywordRule {
    std::string_view text;  // what a keyword line begins with; any text after it is ignored
    KeywordKind kind;
    // One value: the field it writes, after bringing the value within these limits (no
    // limit where none is given).
    std::int16_t BotRecord::*field = nullptr;
    std::optional<std::int16_t> lower = std::nullopt;
    std::optional<std::int16_t> upper = std::nullopt;
    // A sequence: where code number 1 goes (the others follow it), and how many fit.
    std::int16_t* (*codes)(BotRecord&) = nullptr;
    int maxCodes = 0;
    // The flag it sets, and when.
    Flag BotRecord::*flag = nullptr;
    FlagWhen flagWhen = FlagWhen::None;
};

inline std::int16_t* NameCodesOf(BotRecord& b) { return b.NameCodes.data(); }
inline std::int16_t* QWSkinCodesOf(BotRecord& b) { return b.QWSkinCodes.data(); }

// In the order of Setting, which is the order the reader tests them in; as no keyword is the
// beginning of another, that order never changes which keyword a line is.
inline constexpr KeywordRule kKeywordTable[] = {
    {.text = "wait;name=", .kind = KeywordKind::Sequence,
     .codes = NameCodesOf, .maxCodes = kNameLength},
    {.text = "wait;shirt=", .kind = KeywordKind::OneValue,
     .field = &BotRecord::Shirt, .upper = kRandomColor},
    {.text = "wait;pants=", .kind = KeywordKind::OneValue,
     .field = &BotRecord::Pants, .upper = kRandomColor},
    {.text = "wait;teamshirt=", .kind = KeywordKind::OneValue,
     .field = &BotRecord::TeamShirt, .upper = kRandomColor},
    {.text = "wait;teampants=", .kind = KeywordKind::OneValue,
     .field = &BotRecord::TeamPants, .upper = kRandomColor},
    {.text = "wait;skin=", .kind = KeywordKind::OneValue,
     .field = &BotRecord::Skin, .lower = 0, .upper = 254,
     .flag = &BotRecord::SkinSet, .flagWhen = FlagWhen::WithValue},
    {.text = "wait;qwskin=", .kind = KeywordKind::Sequence,
     .codes = QWSkinCodesOf, .maxCodes = kQWSkinLength,
     .flag = &BotRecord::QWSkinSet, .flagWhen = FlagWhen::AtKeyword},
    {.text = "wait;skill=", .kind = KeywordKind::OneValue,
     .field = &BotRecord::Skill, .lower = 0, .upper = 200,
     .flag = &BotRecord::SkillSet, .flagWhen = FlagWhen::WithValue},
    {.text = "wait;addbot", .kind = KeywordKind::End},
};

constexpr const KeywordRule& RuleOf(Setting s) { return kKeywordTable[static_cast<std::size_t>(s)]; }
constexpr Setting SettingOf(const KeywordRule& k) { return static_cast<Setting>(&k - kKeywordTable); }

// The text a keyword line begins with, such as "wait;shirt=".
constexpr std::string_view KeywordText(Setting s) { return RuleOf(s).text; }

// A one-value keyword's value as it is stored: brought within the keyword's limits.
constexpr std::int16_t Limited(const KeywordRule& k, std::int16_t value) {
    if (k.lower && value < *k.lower) return *k.lower;
    if (k.upper && value > *k.upper) return *k.upper;
    return value;
}

// What the reader and the tools rely on.
constexpr bool RulesAreWhole() {
    for (const KeywordRule& k : kKeywordTable) {
        bool oneValue = k.kind == KeywordKind::OneValue, sequence = k.kind == KeywordKind::Sequence;
        if (!k.text.starts_with(kWaitText) || k.text.size() > kMaxKeptLine) return false;
        if (oneValue != (k.field != nullptr)) return false;
        if (!oneValue && (k.lower || k.upper)) return false;
        if (k.lower && k.upper && *k.lower > *k.upper) return false;
        if (sequence != (k.codes != nullptr) || sequence != (k.maxCodes > 0)) return false;
        if ((k.flag != nullptr) != (k.flagWhen != FlagWhen::None)) return false;
        if (k.kind == KeywordKind::End && k.flag) return false;
    }
    return true;
}
static_assert(RulesAreWhole(), "each rule has what its kind needs and nothing else");

constexpr bool NoKeywordBeginsAnother() {
    for (const KeywordRule& a : kKeywordTable)
        for (const KeywordRule& b : kKeywordTable)
            if (&a != &b && b.text.starts_with(a.text)) return false;
    return true;
}
static_assert(NoKeywordBeginsAnother(), "the order of the table never decides a match");
static_assert(std::size(kKeywordTable) == std::size_t(Setting::AddBot) + 1, "one rule per setting");
static_assert(RuleOf(Setting::Name).maxCodes <= std::tuple_size_v<NameCodeArray> &&
                  RuleOf(Setting::QWSkin).maxCodes <= std::tuple_size_v<QWSkinCodeArray>,
              "a sequence writes no code beyond the record's");

}  // namespace mdlBot
