#include "win32/color.h"

namespace win32 {

static_assert(preview::kSystemMenu == COLOR_MENU);
static_assert(preview::kSystemWindowText == COLOR_WINDOWTEXT);
static_assert(preview::kSystemInactiveBorder == COLOR_INACTIVEBORDER);
static_assert(preview::kSystemButtonText == COLOR_BTNTEXT);

COLORREF ResolveColor(const preview::Color& color, COLORREF surface) {
    switch (color.kind) {
    case preview::ColorKind::Rgb: return RGB(color.rgb.r, color.rgb.g, color.rgb.b);
    case preview::ColorKind::System: return GetSysColor(color.system);
    case preview::ColorKind::Surface: break;
    }
    return surface;
}

}  // namespace win32
