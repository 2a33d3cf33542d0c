#include "shellext/pane_layout.h"

namespace shellext {

PaneLayout PaneLayoutAt(int dpi) {
    using namespace frmMain;
    const PixelRect client = ClientAt(dpi);
    PaneLayout layout{client.width, client.height, FontPixels(dpi), {}};
    PixelRect container{};
    for (const ControlLayout& c : kControlLayout) {
        if (c.kind == ControlKind::Sheet) continue;
        PixelRect box = RectAt(c.twips, dpi);
        if (c.kind == ControlKind::Container) container = box;
        if (c.kind == ControlKind::Strip) {
            box.x += container.x + kClientEdge;
            box.y += container.y + kClientEdge;
        }
        layout.parts.push_back({c.id, c.kind, box});
    }
    return layout;
}

}  // namespace shellext
