#include "format.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "bot/record_fields.h"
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
    std::string out = "{";
    for (const mdlBot::RecordField& f : mdlBot::kRecordFields) {
        if (out.size() > 1) out += ',';
        out += '"';
        out += f.name;
        out += "\":";
        if (f.number) out += std::to_string(bot.*f.number);
        else if (f.codes) out += JsonArray(std::span(f.codes(const_cast<mdlBot::BotRecord&>(bot)), std::size_t(f.count)));
        else out += JsonString(bot.FileName);
    }
    return out + "}";
}

}  // namespace botinfo
