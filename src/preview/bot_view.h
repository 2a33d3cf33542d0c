// What the preview shows of a bot, for every place that shows one: the window, the
// Explorer pane, the thumbnail, botinfo's summary and the browser page. A view is one row
// for each control of the window's layout (kControlLayout), in the layout's order: the
// text, the colours and the font weight that control shows. Which control shows which
// setting, the colour rules and "n/a" are here and nowhere else.
//
// Portable, and light on memory: a view is an array of rows, and a row holds its text. The
// QW skin passes through a string of at most 9 bytes on its way, short enough for the
// string's own buffer; only the UTF-8 texts for a reader come as strings of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bot/bot_info.h"
#include "preview/color.h"
#include "preview/layout.h"

namespace preview {

// The longest text a control shows: a colour's caption, a caption label, the QW skin or a
// 16-bit number (checked where the texts are made).
inline constexpr std::size_t kMaxText = 15;

// A text of at most kMaxText bytes, held in place; a longer one is cut.
class Text {
public:
    constexpr Text() = default;
    constexpr Text(std::string_view text) : size_(std::uint8_t(Fit(text.size()))) {
        for (std::size_t i = 0; i < size_; ++i) bytes_[i] = text[i];
    }
    constexpr std::string_view view() const { return {bytes_.data(), size_}; }
    constexpr const char* c_str() const { return bytes_.data(); }  // ends with a NUL
    constexpr bool empty() const { return size_ == 0; }
    constexpr bool operator==(const Text& other) const { return view() == other.view(); }

private:
    static constexpr std::size_t Fit(std::size_t n) { return n < kMaxText ? n : kMaxText; }
    std::array<char, kMaxText + 1> bytes_{};
    std::uint8_t size_ = 0;
};

// The weights of the fonts, as Windows and CSS number them.
enum class Weight : std::uint16_t { Regular = 400, Bold = 700 };

// What one control shows.
struct ControlView {
    int id = 0;  // the control, as kControlLayout names it
    frmMain::ControlKind kind = frmMain::ControlKind::CaptionLabel;
    // Its caption or text, in the bytes a Windows control takes (the ANSI code page): ASCII
    // throughout but for the QW skin's characters. ReadableText gives it as UTF-8.
    Text text;
    Color back;  // its background
    Color fore;  // its text's colour
    Weight weight = Weight::Regular;
    // The record's number behind it: the colour index of a colour label (also one the
    // table does not have), the skill or the skin of a value label; 0 for the others.
    std::int16_t value = 0;
    // It shows what the record gives: a colour of the table, a skill or skin the file set,
    // the QW skin the file names. False where it shows "n/a" or keeps the look it was made
    // with, and for the controls that show no setting.
    bool fromRecord = false;

    bool operator==(const ControlView&) const = default;
};

inline constexpr std::size_t kControlCount = std::size(frmMain::kControlLayout);

struct BotView {
    std::array<ControlView, kControlCount> controls;

    // The row of the control with this ID; null for an ID the layout does not have.
    const ControlView* Find(int id) const;
};

// The window as it is made, before it shows a bot: the captions, the value labels and the
// QW skin box empty, the colour labels "Not Used" on their system colour.
BotView LoadedView();

// The window once it shows bot: the made window with the colour labels, the value labels
// and the QW skin box filled from the record.
BotView ViewOf(const mdlBot::BotRecord& bot);

// The controls the record fills; the others keep the look they were made with.
constexpr bool FilledFromRecord(frmMain::ControlKind kind) {
    using frmMain::ControlKind;
    return kind == ControlKind::ColorLabel || kind == ControlKind::ValueLabel ||
           kind == ControlKind::TextBox;
}

// Puts colour c on a colour label's row: its caption and background from the colour
// table. A value outside 0..15 leaves the look as it is and gives false. The row's value
// becomes c either way.
bool ShowColorOn(ControlView& row, mdlBot::ColorIndex c);

// A setting as the window shows it: the caption label that names it and the control that
// shows it.
struct Setting {
    int caption;
    int shownBy;
};

// Every setting, in the order of the caption labels lblBotPreview(0)..(7): Name, Shirt,
// Pants, TeamShirt, TeamPants, Skill, Skin, QWSkin.
inline constexpr Setting kSettings[] = {
    {frmMain::kLblBotPreview + 0, frmMain::kPicName},
    {frmMain::kLblBotPreview + 1, frmMain::kLblShirtColor},
    {frmMain::kLblBotPreview + 2, frmMain::kLblPantsColor},
    {frmMain::kLblBotPreview + 3, frmMain::kLblTeamShirtColor},
    {frmMain::kLblBotPreview + 4, frmMain::kLblTeamPantsColor},
    {frmMain::kLblBotPreview + 5, frmMain::kLblBotPreview + frmMain::kSkillLabel},
    {frmMain::kLblBotPreview + 6, frmMain::kLblBotPreview + frmMain::kSkinLabel},
    {frmMain::kLblBotPreview + 7, frmMain::kTxtQWSkin},
};

// The name as text: the codes up to the last non-empty position, each as
// mdlSwitches::ConsoleCharacter gives it (UTF-8; a code without a character of its own is
// a middle dot). What the name strip shows, for a reader: a terminal or a screen reader.
std::string NameText(const mdlBot::BotRecord& bot);

// A row's text as UTF-8, for a reader rather than for a Windows control: the name strip's
// name (NameText); the QW skin's codes as the box shows them, the characters those bytes
// stand for in Windows-1252, with a no-break space as a blank and a soft hyphen as a
// hyphen, and a middle dot for a code that stands for no character (a control code, one of
// Windows-1252's five empty places, a code outside 1..255); every other text as it
// stands. bot is the record the row was made from.
std::string ReadableText(const ControlView& row, const mdlBot::BotRecord& bot);

}  // namespace preview
