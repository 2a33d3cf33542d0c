// A colour label of the preview and ShowColor, which sets its caption and swatch.
#pragma once

#include <windows.h>

#include <cstdint>

#include "bot/bot_info.h"

namespace mdlBot {

// A colour label: the STATIC control and its background, a COLORREF or, with the top bit
// set, a system colour index (see color_table.h). The window paints the background from it.
struct ColorLabel {
    HWND hwnd = nullptr;
    std::uint32_t back = 0;
};

// Caption and background from the colour table; a value outside 0..15 leaves the label as
// it is.
void ShowColor(ColorLabel& label, const ColorIndex& c);

// The colour to paint: a system colour follows the user's current scheme.
COLORREF ResolveColor(std::uint32_t color);

}  // namespace mdlBot
