#include "format.h"

#include <span>
#include <string_view>

#include "bot/record_fields.h"

#include "glyphs/glyph_table.h"
#include "preview/color_table.h"
#include "text/utf.h"

namespace botinfo {
namespace {

using mdlSwitches::kPlaceholder;

// The characters of Windows-1252's bytes 128..159, where it differs from Latin-1; 0 for
// the five bytes that stand for no character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
constexpr unsigned char kNoBreakSpace = 0xA0, kSoftHyphen = 0xAD;

// A QW skin byte as the viewer's text box shows it, in UTF-8: as Windows-1252 text, a
// no-break space as the blank it shows and a soft hyphen as the hyphen it draws; the
// placeholder for a control code and a byte that stands for no character.
std::string AnsiCharacter(unsigned char c) {
    std::string out;
    if (c == kNoBreakSpace) return " ";
    if (c == kSoftHyphen) return "-";
    char32_t shown = 0;
    if ((c >= 32 && c < 127) || c > 159) shown = c;
    else if (c >= 128) shown = kWindows1252High[c - 128];
    if (shown == 0) return kPlaceholder;
    mdlCommon::AppendUtf8(out, shown);
    return out;
}

std::string ColorLine(const char* label, std::int16_t c) {
    std::string line = label;
    line += std::to_string(c);
    line += ' ';
    if (auto row = mdlBot::ColorFor(c)) line += row->caption;
    else line += "(not a colour: the label stays \"Not Used\")";
    line += '\n';
    return line;
}

std::string ValueOrNa(mdlBot::Flag set, std::int16_t value) {
    return set == mdlBot::kTrue ? std::to_string(value) : "n/a";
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

std::string NameText(const mdlBot::BotRecord& bot) {
    std::size_t used = bot.NameCodes.size();
    while (used > 0 && bot.NameCodes[used - 1] == 0) --used;
    std::string text;
    for (std::size_t i = 0; i < used; ++i) text += mdlSwitches::ConsoleCharacter(bot.NameCodes[i]);
    return text;
}

std::string Summary(const mdlBot::BotRecord& bot) {
    std::string qwSkin = "n/a";
    if (bot.QWSkinSet != mdlBot::kFalse) {
        // The codes QWSkinText turns into bytes, each shown as its character; a code that is
        // no byte shows as the placeholder, as in the name.
        qwSkin.clear();
        for (std::int16_t code : bot.QWSkinCodes) {
            if (code == 0) continue;
            qwSkin += code > 0 && code <= 255 ? AnsiCharacter(static_cast<unsigned char>(code))
                                              : kPlaceholder;
        }
    }
    return "File:      " + bot.FileName + "\n" +
           "Name:      " + NameText(bot) + "\n" +
           ColorLine("Shirt:     ", bot.Shirt) + ColorLine("Pants:     ", bot.Pants) +
           ColorLine("TeamShirt: ", bot.TeamShirt) + ColorLine("TeamPants: ", bot.TeamPants) +
           "Skill:     " + ValueOrNa(bot.SkillSet, bot.Skill) + "\n" +
           "Skin:      " + ValueOrNa(bot.SkinSet, bot.Skin) + "\n" +
           "QWSkin:    " + qwSkin + "\n";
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
