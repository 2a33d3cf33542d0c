// The preview's colours as Windows paints them.
#pragma once

#include <windows.h>

#include "preview/color.h"

namespace win32 {

// The COLORREF to paint color with: a system colour as the user's scheme has it now, and
// no colour of its own as the surface's.
COLORREF ResolveColor(const preview::Color& color, COLORREF surface);

}  // namespace win32
