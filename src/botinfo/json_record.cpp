#include "json_record.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "text/utf.h"

namespace botinfo {
namespace {

using nlohmann::json;
using mdlBot::BotRecord;

struct NumberKey {
    std::string_view key;
    std::int16_t BotRecord::*field;
};

constexpr NumberKey kNumberKeys[] = {
    {"Shirt", &BotRecord::Shirt},       {"Pants", &BotRecord::Pants},
    {"TeamShirt", &BotRecord::TeamShirt}, {"TeamPants", &BotRecord::TeamPants},
    {"Skill", &BotRecord::Skill},       {"SkillSet", &BotRecord::SkillSet},
    {"Skin", &BotRecord::Skin},         {"SkinSet", &BotRecord::SkinSet},
    {"QWSkinSet", &BotRecord::QWSkinSet},
};

constexpr std::size_t kShown = 40;  // characters of a wrong value shown in a reason

std::string Shown(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

std::string Range() {
    return std::to_string(std::numeric_limits<std::int16_t>::min()) + ".." +
           std::to_string(std::numeric_limits<std::int16_t>::max());
}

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

template <typename Codes>
std::optional<std::string> SetCodes(Codes& codes, std::string_view key, const json& value) {
    const std::string wanted = std::string(key) + " takes an array of at most " +
                               std::to_string(codes.size()) + " whole numbers " + Range();
    if (!value.is_array() || value.size() > codes.size()) return wanted + ", not " + Shown(value);
    Codes read{};
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::optional<std::int16_t> code = Int16(value[i]);
        if (!code) return wanted + ", not " + Shown(value[i]) + " as code " + std::to_string(i + 1);
        read[i] = *code;
    }
    codes = read;
    return std::nullopt;
}

std::optional<std::string> SetField(BotRecord& bot, const std::string& key, const json& value) {
    if (key == "FileName") {
        if (!value.is_string()) return "FileName takes a text, not " + Shown(value);
        bot.FileName = value.get<std::string>();
        return std::nullopt;
    }
    if (key == "NameCodes") return SetCodes(bot.NameCodes, key, value);
    if (key == "QWSkinCodes") return SetCodes(bot.QWSkinCodes, key, value);
    for (const NumberKey& k : kNumberKeys) {
        if (key != k.key) continue;
        std::optional<std::int16_t> n = Int16(value);
        if (!n) return key + " takes a whole number " + Range() + ", not " + Shown(value);
        bot.*k.field = *n;
        return std::nullopt;
    }
    std::string keys = "FileName, NameCodes";
    for (const NumberKey& k : kNumberKeys) keys += ", " + std::string(k.key);
    return "unknown key \"" + mdlCommon::ValidUtf8(key) + "\" (the keys are " + keys + ", QWSkinCodes)";
}

}  // namespace

std::optional<std::string> ApplyJson(mdlBot::BotRecord& bot, std::string_view text) {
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
    BotRecord changed = bot;
    for (const auto& [key, value] : object.items())
        if (std::optional<std::string> why = SetField(changed, key, value)) return why;
    bot = changed;
    return std::nullopt;
}

}  // namespace botinfo
