// The control IDs of the preview window frmMain (for GetDlgItem, WM_COMMAND and tests).
#pragma once

namespace frmMain {

constexpr int kLabelCount = 10;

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

// The client area, in pixels.
constexpr int kClientWidth = 315;
constexpr int kClientHeight = 99;

constexpr wchar_t kCaption[] = L"Bot Preview";

}  // namespace frmMain
