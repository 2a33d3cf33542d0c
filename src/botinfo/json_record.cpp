/*
 * Turns JSON text into changes to a bot record, all or nothing. ApplyJson measures the nesting on
 * the raw characters, parses, then hands each key and value to SetField, which finds the key in
 * mdlBot::kRecordFields and stores an array of codes, a number or a text. The changes go to a copy
 * that replaces the caller's record only after the last key was taken.
 */
#include "json_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/record_fields.h"
#include "check/check_words.h"
#include "text/utf.h"

namespace botinfo {
namespace {

using nlohmann::json;
using mdlBot::BotRecord;

// A record is an object of numbers, texts and arrays of numbers: two levels. Deeper JSON is
// refused before it is parsed, as the library's parsing and printing of it go as deep as
// it does on the stack.
constexpr int kMaxDepth = 32;

// How deep the arrays and objects of text nest, strings passed over.
int Depth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string and brackets after it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

constexpr std::size_t kShown = 40;  // characters of a wrong value shown in a reason

std::string Shown(const json& value) {
    // With the library's default handler dump throws on a string that is not valid UTF-8; this one
    // puts a replacement character there.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

// The parser keeps a whole number without a minus sign as unsigned and one with it as signed, so
// each is compared in its own type before it is narrowed: 32767 and -32768 pass, 32768 and -32769
// do not. 1.0 is a float to the library and is refused.
std::optional<std::int16_t> Int16(const json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > std::uint64_t(std::numeric_limits<std::int16_t>::max())) return std::nullopt;
        return static_cast<std::int16_t>(n);
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(n);
}

std::optional<std::string> SetCodes(std::span<std::int16_t> codes, std::string_view key, const json& value) {
    const std::string wanted = std::string(key) + " takes an array of at most " +
                               std::to_string(codes.size()) + " whole numbers " + check::NumberRangeText();
    if (!value.is_array() || value.size() > codes.size()) return wanted + ", not " + Shown(value);
    // The codes are gathered here first, so a wrong one further on leaves the record's codes
    // alone. For nine codes, [5, 7] gives 5, 7 and seven zeros.
    std::vector<std::int16_t> read(codes.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::optional<std::int16_t> code = Int16(value[i]);
        if (!code) return wanted + ", not " + Shown(value[i]) + " as code " + std::to_string(i + 1);
        read[i] = *code;
    }
    std::copy(read.begin(), read.end(), codes.begin());
    return std::nullopt;
}

std::optional<std::string> SetField(BotRecord& bot, const std::string& key, const json& value) {
    for (const mdlBot::RecordField& f : mdlBot::kRecordFields) {
        if (key != f.name) continue;
        if (f.codes) return SetCodes(std::span(f.codes(bot), std::size_t(f.count)), key, value);
        // An entry with neither codes nor number is taken to be FileName. A second text field in
        // the table would be stored there too unless it gets a branch of its own.
        if (!f.number) {
            if (!value.is_string()) return key + " takes a text, not " + Shown(value);
            bot.FileName = value.get<std::string>();
            return std::nullopt;
        }
        std::optional<std::int16_t> n = Int16(value);
        if (!n) return key + " takes a whole number " + check::NumberRangeText() + ", not " + Shown(value);
        bot.*f.number = *n;
        return std::nullopt;
    }
    std::string keys;
    for (const mdlBot::RecordField& f : mdlBot::kRecordFields) keys += (keys.empty() ? "" : ", ") + std::string(f.name);
    return "unknown key \"" + mdlCommon::ValidUtf8(key) + "\" (the keys are " + keys + ")";
}

}  // namespace

std::optional<std::string> ApplyJson(mdlBot::BotRecord& bot, std::string_view text) {
    if (Depth(text) > kMaxDepth)
        return "JSON nested deeper than " + std::to_string(kMaxDepth) +
               " levels: that is no record as botinfo --json prints it";
    json object;
    try {
        object = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // The library's words after its own tag, "[json.exception.parse_error.101] ".
        std::string_view what = e.what();
        if (std::size_t tag = what.find("] "); tag != what.npos) what.remove_prefix(tag + 2);
        return "not JSON: " + mdlCommon::ValidUtf8(what);
    }
    if (!object.is_object())
        return "not a JSON object as botinfo --json prints it, but " + Shown(object);
    // SetField may have stored some keys before a later one fails: {"Skin":3,"Zzz":1} sets Skin in
    // the copy, then returns the reason, and bot keeps its old Skin.
    BotRecord changed = bot;
    for (const auto& [key, value] : object.items())
        if (std::optional<std::string> why = SetField(changed, key, value)) return why;
    bot = changed;
    return std::nullopt;
}

}  // namespace botinfo
