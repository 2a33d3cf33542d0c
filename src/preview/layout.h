// The preview window's layout as the window stores it, in twips (1440 to the inch), and the
// one rule that places it in pixels at a given DPI. The window lays itself out from here at
// its own DPI, and so can anything else that must show the preview as the window does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "preview/color_table.h"

namespace frmMain {

// ----- The controls -----

constexpr int kLabelCount = 10;

// The control IDs (for GetDlgItem, WM_COMMAND and tests).
enum ControlId : int {
    kLblBotPreview = 1000,  // lblBotPreview(Index) is kLblBotPreview + Index, Index 0..9
    kPicture1 = 1100,
    kPicName,
    kPicGrid,
    kTxtQWSkin,
    kLblShirtColor,
    kLblPantsColor,
    kLblTeamShirtColor,
    kLblTeamPantsColor,
};

constexpr int kSkillLabel = 8;  // lblBotPreview(8) shows the skill, (9) the skin
constexpr int kSkinLabel = 9;

enum class ControlKind {
    CaptionLabel,  // fixed caption
    ValueLabel,    // skill or skin
    ColorLabel,    // colour name on its swatch, in bold
    TextBox,       // the QW skin box
    Container,     // Picture1, which holds picName
    Strip,         // picName, the name strip
    Sheet,         // picGrid, the hidden glyph sheet: it takes the size of its picture
};

// Where a control's text lies across it.
enum class Align { Right, Centre };

// A control's border: none; a single sunken line, one pixel at every DPI (a static's
// WS_EX_STATICEDGE, BDR_SUNKENOUTER when drawn); or a sunken edge, two pixels at every DPI
// (WS_EX_CLIENTEDGE, EDGE_SUNKEN).
enum class Edge { None, Single, Sunken };

// The captions lie right, against what they name; every other text is centred.
constexpr Align AlignOf(ControlKind kind) {
    return kind == ControlKind::CaptionLabel ? Align::Right : Align::Centre;
}

constexpr Edge EdgeOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::ValueLabel:
    case ControlKind::ColorLabel: return Edge::Single;
    case ControlKind::TextBox:
    case ControlKind::Container: return Edge::Sunken;
    case ControlKind::CaptionLabel:
    case ControlKind::Strip:
    case ControlKind::Sheet: return Edge::None;
    }
    return Edge::None;
}

// A rectangle in twips: its top-left corner within the parent's client area, and its size.
struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// A rectangle in pixels, placed as a TwipsRect is.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct ControlLayout {
    int id;
    ControlKind kind;
    TwipsRect twips;  // in Picture1's client area for picName, in the window's otherwise
    std::string_view caption;  // what the control shows when it is made
};

// What a colour label shows when it is made: the colour table's row for no colour.
inline constexpr std::string_view kNotUsed = preview::kColorTable[mdlBot::kNoColor].caption;

// Every control, in tab order, which is also the order of creation. picName lies inside
// Picture1; picGrid, hidden, reaches past the client area.
inline constexpr ControlLayout kControlLayout[] = {
    {kPicture1, ControlKind::Container, {1020, 30, 3675, 315}, ""},
    {kPicName, ControlKind::Strip, {0, 0, 3600, 240}, ""},
    {kTxtQWSkin, ControlKind::TextBox, {3540, 900, 1095, 285}, ""},
    {kLblTeamPantsColor, ControlKind::ColorLabel, {1020, 1170, 1710, 255}, kNotUsed},
    {kLblTeamShirtColor, ControlKind::ColorLabel, {1020, 900, 1710, 255}, kNotUsed},
    {kLblPantsColor, ControlKind::ColorLabel, {1020, 630, 1710, 255}, kNotUsed},
    {kLblShirtColor, ControlKind::ColorLabel, {1020, 360, 1710, 255}, kNotUsed},
    {kLblBotPreview + kSkillLabel, ControlKind::ValueLabel, {3540, 360, 495, 255}, ""},
    {kLblBotPreview + kSkinLabel, ControlKind::ValueLabel, {3540, 630, 495, 255}, ""},
    {kLblBotPreview + 1, ControlKind::CaptionLabel, {240, 360, 735, 285}, "Shirt"},
    {kLblBotPreview + 0, ControlKind::CaptionLabel, {360, 90, 615, 285}, "Name"},
    {kLblBotPreview + 2, ControlKind::CaptionLabel, {240, 630, 735, 285}, "Pants"},
    {kLblBotPreview + 3, ControlKind::CaptionLabel, {0, 900, 975, 285}, "TeamShirt"},
    {kLblBotPreview + 4, ControlKind::CaptionLabel, {0, 1170, 975, 285}, "TeamPants"},
    {kLblBotPreview + 5, ControlKind::CaptionLabel, {2760, 360, 735, 285}, "Skill"},
    {kLblBotPreview + 6, ControlKind::CaptionLabel, {2760, 630, 735, 285}, "Skin"},
    {kLblBotPreview + 7, ControlKind::CaptionLabel, {2760, 900, 735, 285}, "QWSkin"},
    {kPicGrid, ControlKind::Sheet, {3120, 1320, 1920, 1920}, ""},
};

// The window's client area.
inline constexpr TwipsRect kClientTwips{0, 0, 4725, 1485};

// The row of the control with this ID; none for an unknown ID.
constexpr std::optional<ControlLayout> LayoutOf(int id) {
    for (const ControlLayout& c : kControlLayout)
        if (c.id == id) return c;
    return std::nullopt;
}

// ----- Twips to pixels -----

constexpr int kTwipsPerInch = 1440;
constexpr int kDefaultDpi = 96;  // 15 twips to the pixel: the layout's own pixels

// The pixel of a place `twips` from the origin at `dpi` DPI: twips × dpi / 1440 rounded to
// the nearest whole pixel, a value exactly halfway going to the larger one (97.5 → 98,
// −2.5 → −2). At 96 DPI every place of the layout is a whole pixel, so nothing rounds.
constexpr int PixelsAt(int twips, int dpi) {
    const std::int64_t twice = 2 * std::int64_t(twips) * dpi + kTwipsPerInch;
    const std::int64_t whole = 2 * kTwipsPerInch;
    return int(twice >= 0 ? twice / whole : -((-twice + whole - 1) / whole));
}

// A rectangle at `dpi` DPI: each of its four edges goes through PixelsAt, and the width and
// height are what lies between them. So controls whose edges meet or line up in twips meet
// and line up in pixels at every DPI.
constexpr PixelRect RectAt(const TwipsRect& r, int dpi) {
    const int left = PixelsAt(r.left, dpi), top = PixelsAt(r.top, dpi);
    return {left, top, PixelsAt(r.left + r.width, dpi) - left,
            PixelsAt(r.top + r.height, dpi) - top};
}

// The client area at `dpi` DPI.
constexpr PixelRect ClientAt(int dpi) { return RectAt(kClientTwips, dpi); }

// The name strip picName at `dpi` DPI, in Picture1's client area.
constexpr PixelRect NameStripAt(int dpi) { return RectAt(LayoutOf(kPicName)->twips, dpi); }

// ----- Fonts -----

// Every label and the text box use Verdana at 8.25 points.
constexpr std::string_view kFontFace = "Verdana";
constexpr int kFontCentipoints = 825;

// The font's character height in pixels at `dpi` DPI (its LOGFONT height is the negative
// of it): 8.25 pt × dpi / 72 rounded to the nearest, halfway away from zero as the system's
// MulDiv does: 11 at 96 DPI, 14 at 120, 17 at 144, 22 at 192.
constexpr int FontPixels(int dpi) {
    const std::int64_t hundredths = std::int64_t(kFontCentipoints) * dpi;
    return int((hundredths + 3600) / 7200);
}

static_assert(ClientAt(kDefaultDpi) == PixelRect{0, 0, 315, 99});
static_assert(NameStripAt(kDefaultDpi) == PixelRect{0, 0, 240, 16});
static_assert(FontPixels(kDefaultDpi) == 11);

}  // namespace frmMain
