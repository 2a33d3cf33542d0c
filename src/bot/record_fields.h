// The bot record's fields by name, in the order botinfo --json prints them: the one list
// the JSON output, the JSON input and the writer's reasons take their names from.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "bot/bot_info.h"
#include "bot/keyword_table.h"

namespace mdlBot {

struct RecordField {
    std::string_view name;
    // A number or a flag; else a sequence of codes; else the one text, FileName.
    std::int16_t BotRecord::*number = nullptr;
    std::int16_t* (*codes)(BotRecord&) = nullptr;
    int count = 0;
};

inline constexpr RecordField kRecordFields[] = {
    {.name = "FileName"},
    {.name = "NameCodes", .codes = NameCodesOf, .count = kNameLength},
    {.name = "Shirt", .number = &BotRecord::Shirt},
    {.name = "Pants", .number = &BotRecord::Pants},
    {.name = "TeamShirt", .number = &BotRecord::TeamShirt},
    {.name = "TeamPants", .number = &BotRecord::TeamPants},
    {.name = "Skill", .number = &BotRecord::Skill},
    {.name = "SkillSet", .number = &BotRecord::SkillSet},
    {.name = "Skin", .number = &BotRecord::Skin},
    {.name = "SkinSet", .number = &BotRecord::SkinSet},
    {.name = "QWSkinCodes", .codes = QWSkinCodesOf, .count = kQWSkinLength},
    {.name = "QWSkinSet", .number = &BotRecord::QWSkinSet},
};

// The name of the field a number or flag member is.
constexpr std::string_view FieldName(std::int16_t BotRecord::*number) {
    for (const RecordField& f : kRecordFields)
        if (f.number && f.number == number) return f.name;
    return {};
}

// The name of the codes a sequence keyword writes.
constexpr std::string_view CodesName(std::int16_t* (*codes)(BotRecord&)) {
    for (const RecordField& f : kRecordFields)
        if (f.codes && f.codes == codes) return f.name;
    return {};
}

constexpr bool EveryKeywordsFieldIsNamed() {
    for (const KeywordRule& k : kKeywordTable) {
        if (k.field && FieldName(k.field).empty()) return false;
        if (k.flag && FieldName(k.flag).empty()) return false;
        if (k.codes && CodesName(k.codes).empty()) return false;
    }
    return true;
}
static_assert(EveryKeywordsFieldIsNamed(), "each field a keyword writes has its name");

}  // namespace mdlBot
