// Where the preview pane draws each part of the bot: the preview window's own layout
// (preview/layout.h), in pixels at a DPI. The pane draws what the window's controls show
// (preview/bot_view.h), at their places, and nothing of the hidden glyph sheet.
#pragma once

#include <vector>

#include "preview/layout.h"

namespace shellext {

// The sunken edge of Picture1 (WS_EX_CLIENTEDGE), which the strip lies inside: 2 pixels
// at every DPI, as the system draws it and DrawEdge's EDGE_SUNKEN too.
inline constexpr int kClientEdge = 2;

struct PanePart {
    int id;  // the window's control ID
    frmMain::ControlKind kind;
    frmMain::PixelRect box;  // in the window's client area, the strip too
};

struct PaneLayout {
    int width = 0, height = 0;  // the window's client area
    int fontPixels = 0;         // the character height of the labels' font
    std::vector<PanePart> parts;
};

// The window's layout at dpi: every control the window shows, in its order of creation;
// the name strip inside Picture1's edge.
PaneLayout PaneLayoutAt(int dpi);

}  // namespace shellext
