#include "window/show_color.h"

namespace frmMain {

void ShowView(ShownControl& control, const preview::ControlView& view) {
    if (view.text != control.view.text) SetWindowTextA(control.hwnd, view.text.c_str());
    const bool repaint = view.back != control.view.back || view.fore != control.view.fore;
    control.view = view;
    // A control on the screen shows its new colours at once. A hidden one (all of them,
    // while the start-up fills the window) is painted afresh when it is shown.
    if (repaint && IsWindowVisible(control.hwnd)) InvalidateRect(control.hwnd, nullptr, TRUE);
}

}  // namespace frmMain

namespace mdlBot {

void ShowColor(ColorLabel& label, const ColorIndex& c) {
    preview::ControlView view = label.view;
    if (preview::ShowColorOn(view, c)) frmMain::ShowView(label, view);
}

}  // namespace mdlBot
