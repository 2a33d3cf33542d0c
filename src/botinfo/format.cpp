#include "format.h"

#include <algorithm>
#include <string_view>

#include "preview/bot_view.h"
#include "text/utf.h"

namespace botinfo {
namespace {

// "Caption: " and the value, the values lined up after the longest caption.
std::string SummaryLine(std::string_view caption, std::string_view value) {
    constexpr std::size_t kValueColumn = 11;
    std::string line(caption);
    line += ':';
    line.resize(std::max(kValueColumn, line.size() + 1), ' ');
    line += value;
    line += '\n';
    return line;
}

// What a control shows, for a terminal; a colour label with its colour's number.
std::string SummaryValue(const preview::ControlView& shown, const mdlBot::BotRecord& bot) {
    if (shown.kind != frmMain::ControlKind::ColorLabel) return preview::ReadableText(shown, bot);
    const std::string caption(shown.text.view());
    return std::to_string(shown.value) + ' ' +
           (shown.fromRecord ? caption : "(not a colour: the label stays \"" + caption + "\")");
}

// A JSON string, always valid UTF-8: well-formed UTF-8 as it stands, and each maximal
// ill-formed subpart of anything else as one U+FFFD, the UTF module's one rule.
std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char b : mdlCommon::ValidUtf8(s)) {
        const unsigned char c = static_cast<unsigned char>(b);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += b;
        } else if (c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += b;
        }
    }
    return out + "\"";
}

template <typename Codes>
std::string JsonArray(const Codes& codes) {
    std::string out = "[";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(codes[i]);
    }
    return out + "]";
}

}  // namespace

std::string Summary(const mdlBot::BotRecord& bot) {
    const preview::BotView view = preview::ViewOf(bot);
    std::string out = SummaryLine("File", bot.FileName);
    for (const preview::Setting& s : preview::kSettings)
        out += SummaryLine(view.Find(s.caption)->text.view(),
                           SummaryValue(*view.Find(s.shownBy), bot));
    return out;
}

std::string Json(const mdlBot::BotRecord& bot) {
    auto field = [](const char* key, long value) {
        return std::string(",\"") + key + "\":" + std::to_string(value);
    };
    return "{\"FileName\":" + JsonString(bot.FileName) +
           ",\"NameCodes\":" + JsonArray(bot.NameCodes) + field("Shirt", bot.Shirt) +
           field("Pants", bot.Pants) + field("TeamShirt", bot.TeamShirt) +
           field("TeamPants", bot.TeamPants) + field("Skill", bot.Skill) +
           field("SkillSet", bot.SkillSet) + field("Skin", bot.Skin) +
           field("SkinSet", bot.SkinSet) + ",\"QWSkinCodes\":" + JsonArray(bot.QWSkinCodes) +
           field("QWSkinSet", bot.QWSkinSet) + "}";
}

}  // namespace botinfo
