#include "bot/bot_info.h"
#include "window/frm_main.h"
#include "preview/preview_text.h"

namespace frmMain {

void FillPreview(HWND form) {
    using mdlBot::BotInfo;
    using mdlBot::ShowColor;
    ShowColor(ColorLabelOf(form, kLblPantsColor), BotInfo.Pants);
    ShowColor(ColorLabelOf(form, kLblShirtColor), BotInfo.Shirt);
    ShowColor(ColorLabelOf(form, kLblTeamPantsColor), BotInfo.TeamPants);
    ShowColor(ColorLabelOf(form, kLblTeamShirtColor), BotInfo.TeamShirt);
    SetWindowTextA(Control(form, kLblBotPreview + kSkillLabel), SkillText(BotInfo).c_str());
    SetWindowTextA(Control(form, kLblBotPreview + kSkinLabel), SkinText(BotInfo).c_str());
    // The QW skin's bytes stand for characters of the ANSI code page.
    SetWindowTextA(Control(form, kTxtQWSkin), QWSkinBoxText(BotInfo).c_str());
}

}  // namespace frmMain
