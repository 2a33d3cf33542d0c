// A colour as the preview gives it to whatever draws it: red, green and blue; a colour of
// the user's scheme, by its index among the system's colours (the numbers of Windows'
// GetSysColor), which follows the scheme wherever the preview is shown; or none of its own,
// so that a control takes the colour of the surface it lies on (the window's, or that of
// the host around the Explorer pane).
#pragma once

#include <cstdint>

#include "glyphs/rgb_image.h"

namespace preview {

enum class ColorKind : std::uint8_t { Surface, Rgb, System };

struct Color {
    ColorKind kind = ColorKind::Surface;
    mdlPaint::Rgb rgb{};      // for ColorKind::Rgb
    std::uint8_t system = 0;  // for ColorKind::System

    bool operator==(const Color&) const = default;
};

constexpr Color RgbColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {ColorKind::Rgb, {r, g, b}, 0};
}
constexpr Color SystemColor(std::uint8_t index) { return {ColorKind::System, {}, index}; }

// The system colours the preview shows, by their indices.
inline constexpr std::uint8_t kSystemMenu = 4;             // COLOR_MENU
inline constexpr std::uint8_t kSystemWindowText = 8;       // COLOR_WINDOWTEXT
inline constexpr std::uint8_t kSystemInactiveBorder = 11;  // COLOR_INACTIVEBORDER
inline constexpr std::uint8_t kSystemButtonText = 18;      // COLOR_BTNTEXT

inline constexpr Color kBlack = RgbColor(0, 0, 0);

}  // namespace preview
