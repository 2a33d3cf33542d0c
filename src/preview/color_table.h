// The clothing colours: what a colour label says and the swatch it shows, by ColorIndex.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bot/bot_info.h"
#include "preview/color.h"

namespace preview {

struct ColorRow {
    std::string_view caption;
    Color color;
};

// Rows 0..13 the game's colours, 14 random, 15 not given (the look a colour label loads with).
constexpr ColorRow kColorTable[16] = {
    {"WHITE", RgbColor(255, 255, 255)},
    {"BROWN", RgbColor(128, 64, 0)},
    {"LIGHT BLUE", RgbColor(128, 255, 255)},
    {"GREEN", RgbColor(0, 255, 0)},
    {"RED", RgbColor(255, 0, 0)},
    {"GOLD", RgbColor(255, 192, 128)},
    {"ORANGE", RgbColor(255, 128, 0)},
    {"LIGHT BROWN", RgbColor(192, 64, 0)},
    {"PURPLE", RgbColor(128, 0, 128)},
    {"LIGHT PURPLE", RgbColor(255, 0, 255)},
    {"LIGHT GREY", RgbColor(224, 224, 224)},
    {"AQUA", RgbColor(0, 192, 192)},
    {"BRIGHT YELLOW", RgbColor(255, 255, 0)},
    {"BRIGHT BLUE", RgbColor(0, 0, 255)},
    {"? RANDOM ?", RgbColor(64, 64, 64)},
    {"Not Used", SystemColor(kSystemInactiveBorder)},
};

// The row for c, or none for a value outside 0..15 (which leaves a colour label as it is).
constexpr std::optional<ColorRow> ColorFor(mdlBot::ColorIndex c) {
    if (c < 0 || c > 15) return std::nullopt;
    return kColorTable[c];
}

}  // namespace preview
