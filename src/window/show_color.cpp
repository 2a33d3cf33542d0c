#include "window/show_color.h"

#include <string>

#include "preview/color_table.h"

namespace mdlBot {

void ShowColor(ColorLabel& label, const ColorIndex& c) {
    std::optional<ColorRow> row = ColorFor(c);
    if (!row) return;
    SetWindowTextA(label.hwnd, std::string(row->caption).c_str());
    label.back = row->color;
    // A label on the screen shows its new swatch at once. A hidden one (all four, while the
    // start-up fills the window) is painted afresh when it is shown: nothing to invalidate.
    if (IsWindowVisible(label.hwnd)) InvalidateRect(label.hwnd, nullptr, TRUE);
}

COLORREF ResolveColor(std::uint32_t color) {
    if (color & kSystemColorFlag) return GetSysColor(static_cast<int>(color & ~kSystemColorFlag));
    return color;
}

}  // namespace mdlBot
