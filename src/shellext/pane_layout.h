// Where the preview pane draws each part of the bot: the preview window's own layout, in
// pixels at a DPI. The pane draws what the window's controls show, at their places.
#pragma once

#include <string_view>
#include <vector>

namespace shellext {

enum class PartKind {
    Caption,    // a fixed caption, right-aligned
    Value,      // the skill or the skin: centred on the menu colour, a thin sunken border
    Color,      // a colour name on its swatch: bold, centred, a thin sunken border
    TextBox,    // the QW skin: centred on the menu colour, a sunken edge
    Container,  // the black box around the name strip, with a sunken edge
    Strip,      // the name strip itself, inside the container
};

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

struct PanePart {
    int id;  // the window's control ID
    PartKind kind;
    PixelBox box;  // in the window's client area (the strip too)
    std::string_view caption;
};

struct PaneLayout {
    int width = 0, height = 0;  // the window's client area
    int fontPixels = 0;         // the character height of the labels' Verdana
    std::vector<PanePart> parts;
};

// The window's layout at dpi, every visible control in its order of creation.
PaneLayout PaneLayoutAt(int dpi);

}  // namespace shellext
