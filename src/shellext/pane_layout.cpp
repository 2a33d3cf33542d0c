#include "shellext/pane_layout.h"

#include "window/control_ids.h"

namespace shellext {

PaneLayout PaneLayoutAt(int) {
    using namespace frmMain;
    // Until the window's table is shared, its places at 96 DPI.
    PaneLayout l{kClientWidth, kClientHeight, 11, {}};
    l.parts = {
        {kPicture1, PartKind::Container, {68, 2, 245, 21}, ""},
        {kPicName, PartKind::Strip, {68 + 2, 2 + 2, 240, 16}, ""},
        {kTxtQWSkin, PartKind::TextBox, {236, 60, 73, 19}, ""},
        {kLblTeamPantsColor, PartKind::Color, {68, 78, 114, 17}, "Not Used"},
        {kLblTeamShirtColor, PartKind::Color, {68, 60, 114, 17}, "Not Used"},
        {kLblPantsColor, PartKind::Color, {68, 42, 114, 17}, "Not Used"},
        {kLblShirtColor, PartKind::Color, {68, 24, 114, 17}, "Not Used"},
        {kLblBotPreview + kSkillLabel, PartKind::Value, {236, 24, 33, 17}, ""},
        {kLblBotPreview + kSkinLabel, PartKind::Value, {236, 42, 33, 17}, ""},
        {kLblBotPreview + 1, PartKind::Caption, {16, 24, 49, 19}, "Shirt"},
        {kLblBotPreview + 0, PartKind::Caption, {24, 6, 41, 19}, "Name"},
        {kLblBotPreview + 2, PartKind::Caption, {16, 42, 49, 19}, "Pants"},
        {kLblBotPreview + 3, PartKind::Caption, {0, 60, 65, 19}, "TeamShirt"},
        {kLblBotPreview + 4, PartKind::Caption, {0, 78, 65, 19}, "TeamPants"},
        {kLblBotPreview + 5, PartKind::Caption, {184, 24, 49, 19}, "Skill"},
        {kLblBotPreview + 6, PartKind::Caption, {184, 42, 49, 19}, "Skin"},
        {kLblBotPreview + 7, PartKind::Caption, {184, 60, 49, 19}, "QWSkin"},
    };
    return l;
}

}  // namespace shellext
