#include "preview/bot_view.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "glyphs/glyph_table.h"
#include "preview/color_table.h"
#include "text/utf.h"

namespace preview {
namespace {

using frmMain::ControlKind;
using mdlBot::BotRecord;

constexpr std::string_view kNotSet = "n/a";

// Which field of the record each colour label shows, and each value label with its flag.
struct ColorField {
    int id;
    mdlBot::ColorIndex BotRecord::*color;
};
constexpr ColorField kColorFields[] = {
    {frmMain::kLblShirtColor, &BotRecord::Shirt},
    {frmMain::kLblPantsColor, &BotRecord::Pants},
    {frmMain::kLblTeamShirtColor, &BotRecord::TeamShirt},
    {frmMain::kLblTeamPantsColor, &BotRecord::TeamPants},
};

struct NumberField {
    int id;
    std::int16_t BotRecord::*number;
    mdlBot::Flag BotRecord::*set;
};
constexpr NumberField kNumberFields[] = {
    {frmMain::kLblBotPreview + frmMain::kSkillLabel, &BotRecord::Skill, &BotRecord::SkillSet},
    {frmMain::kLblBotPreview + frmMain::kSkinLabel, &BotRecord::Skin, &BotRecord::SkinSet},
};

// Every text fits a row: the captions of both tables, "n/a", the QW skin and a number.
constexpr std::size_t LongestCaption() {
    std::size_t longest = kNotSet.size();
    for (const ColorRow& row : kColorTable)
        longest = std::max(longest, row.caption.size());
    for (const frmMain::ControlLayout& c : frmMain::kControlLayout)
        longest = std::max(longest, c.caption.size());
    return longest;
}
constexpr std::size_t kNumberDigits = std::numeric_limits<std::int16_t>::digits10 + 1;
static_assert(LongestCaption() <= kMaxText);
static_assert(mdlBot::kQWSkinLength <= kMaxText);
static_assert(kNumberDigits + 1 <= kMaxText, "a 16-bit number with its sign");

// Each setting's caption label is the one of its index, and its control one of the layout's.
constexpr bool SettingsMatchTheLayout() {
    int index = 0;
    for (const Setting& s : kSettings) {
        const auto caption = frmMain::LayoutOf(s.caption);
        if (s.caption != frmMain::kLblBotPreview + index++ || !caption ||
            caption->kind != ControlKind::CaptionLabel || !frmMain::LayoutOf(s.shownBy))
            return false;
    }
    return index == frmMain::kLabelCount - 2;  // the two value labels name nothing
}
static_assert(SettingsMatchTheLayout());

Text Number(std::int16_t n) {
    char digits[kMaxText];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return std::string_view(digits, std::size_t(end - digits));
}

// How a control of this kind looks when it is made.
ControlView Loaded(const frmMain::ControlLayout& c) {
    ControlView row;
    row.id = c.id;
    row.kind = c.kind;
    row.text = c.caption;
    switch (c.kind) {
    case ControlKind::CaptionLabel: break;  // the surface's colours
    case ControlKind::ValueLabel:
        row.back = SystemColor(kSystemMenu);
        row.fore = SystemColor(kSystemButtonText);
        break;
    case ControlKind::ColorLabel:
        row.back = kColorTable[mdlBot::kNoColor].color;
        row.fore = kBlack;
        row.weight = Weight::Bold;
        break;
    case ControlKind::TextBox:
        row.back = SystemColor(kSystemMenu);
        row.fore = SystemColor(kSystemWindowText);
        break;
    case ControlKind::Container:
    case ControlKind::Sheet: row.back = kBlack; break;
    case ControlKind::Strip: row.back = row.fore = kBlack; break;
    }
    return row;
}

void Fill(ControlView& row, const BotRecord& bot) {
    for (const ColorField& f : kColorFields)
        if (f.id == row.id) ShowColorOn(row, bot.*f.color);
    for (const NumberField& f : kNumberFields)
        if (f.id == row.id) {
            row.value = bot.*f.number;
            row.fromRecord = bot.*f.set == mdlBot::kTrue;
            row.text = row.fromRecord ? Number(row.value) : Text(kNotSet);
        }
    if (row.id == frmMain::kTxtQWSkin) {
        row.fromRecord = bot.QWSkinSet != mdlBot::kFalse;
        row.text = row.fromRecord ? Text(mdlBot::QWSkinText(bot)) : Text(kNotSet);
    }
}

// The characters of Windows-1252's bytes 128..159, where it differs from Latin-1; 0 for
// the five bytes that stand for no character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
constexpr std::int16_t kNoBreakSpace = 0xA0, kSoftHyphen = 0xAD;

// A byte of the ANSI code page for a reader, as the QW skin box shows it: Windows-1252
// text, a no-break space as the blank it shows and a soft hyphen as the hyphen it draws;
// a control code and a byte that stands for no character as the placeholder.
void AppendReadable(std::string& out, std::int16_t code) {
    char32_t shown = 0;
    if (code == kNoBreakSpace) shown = ' ';
    else if (code == kSoftHyphen) shown = '-';
    else if ((code >= 32 && code < 127) || (code > 159 && code <= 255)) shown = char32_t(code);
    else if (code >= 128 && code <= 159) shown = kWindows1252High[code - 128];
    if (shown == 0) out += mdlSwitches::kPlaceholder;
    else mdlCommon::AppendUtf8(out, shown);
}

}  // namespace

const ControlView* BotView::Find(int id) const {
    for (const ControlView& row : controls)
        if (row.id == id) return &row;
    return nullptr;
}

BotView LoadedView() {
    BotView view;
    for (std::size_t i = 0; i < kControlCount; ++i)
        view.controls[i] = Loaded(frmMain::kControlLayout[i]);
    return view;
}

BotView ViewOf(const BotRecord& bot) {
    BotView view = LoadedView();
    for (ControlView& row : view.controls) Fill(row, bot);
    return view;
}

bool ShowColorOn(ControlView& row, mdlBot::ColorIndex c) {
    row.value = c;
    const std::optional<ColorRow> color = ColorFor(c);
    if (!color) return false;
    row.text = color->caption;
    row.back = color->color;
    row.fromRecord = true;
    return true;
}

std::string NameText(const BotRecord& bot) {
    std::size_t used = bot.NameCodes.size();
    while (used > 0 && bot.NameCodes[used - 1] == 0) --used;
    std::string text;
    for (std::size_t i = 0; i < used; ++i) text += mdlSwitches::ConsoleCharacter(bot.NameCodes[i]);
    return text;
}

std::string ReadableText(const ControlView& row, const BotRecord& bot) {
    if (row.kind == ControlKind::Strip) return NameText(bot);
    if (row.kind != ControlKind::TextBox || !row.fromRecord) return std::string(row.text.view());
    std::string text;
    for (std::int16_t code : bot.QWSkinCodes)
        if (code != 0) AppendReadable(text, code);
    return text;
}

}  // namespace preview
