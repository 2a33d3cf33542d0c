#include "bot/bot_info.h"
#include "preview/bot_view.h"
#include "window/frm_main.h"

namespace frmMain {

void FillPreview(HWND form) {
    for (const preview::ControlView& row : preview::ViewOf(mdlBot::BotInfo).controls)
        if (preview::FilledFromRecord(row.kind)) ShowView(ShownControlOf(form, row.id), row);
}

}  // namespace frmMain
