// A control of the preview window with what it shows, and ShowColor, which sets a colour
// label's caption and swatch.
#pragma once

#include <windows.h>

#include "bot/bot_info.h"
#include "preview/bot_view.h"

namespace frmMain {

// A control and what it shows now (preview/bot_view.h): the window paints the colours of
// its labels and of the QW skin box from view.
struct ShownControl {
    HWND hwnd = nullptr;
    preview::ControlView view;
};

// Puts view on control: its text at once, its colours from its next paint (at once when
// it is on the screen).
void ShowView(ShownControl& control, const preview::ControlView& view);

}  // namespace frmMain

namespace mdlBot {

// A colour label of the window.
using ColorLabel = frmMain::ShownControl;

// Caption and background from the colour table; a value outside 0..15 leaves the label as
// it is.
void ShowColor(ColorLabel& label, const ColorIndex& c);

}  // namespace mdlBot
