// The clothing colours: what a colour label says and the swatch it shows, by ColorIndex.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mdlBot {

struct ColorRow {
    std::string_view caption;
    // A Windows COLORREF (0x00BBGGRR), or, with the top bit set, a system colour index.
    std::uint32_t color;
};

constexpr std::uint32_t kSystemColorFlag = 0x80000000u;
constexpr std::uint32_t kColorMenu = kSystemColorFlag | 4;             // COLOR_MENU
constexpr std::uint32_t kColorInactiveBorder = kSystemColorFlag | 11;  // COLOR_INACTIVEBORDER

// Rows 0..13 the game's colours, 14 random, 15 not given (the look a colour label loads with).
constexpr ColorRow kColorTable[16] = {
    {"WHITE", 0x00FFFFFF},         {"BROWN", 0x00004080},
    {"LIGHT BLUE", 0x00FFFF80},    {"GREEN", 0x0000FF00},
    {"RED", 0x000000FF},           {"GOLD", 0x0080C0FF},
    {"ORANGE", 0x000080FF},        {"LIGHT BROWN", 0x000040C0},
    {"PURPLE", 0x00800080},        {"LIGHT PURPLE", 0x00FF00FF},
    {"LIGHT GREY", 0x00E0E0E0},    {"AQUA", 0x00C0C000},
    {"BRIGHT YELLOW", 0x0000FFFF}, {"BRIGHT BLUE", 0x00FF0000},
    {"? RANDOM ?", 0x00404040},    {"Not Used", kColorInactiveBorder},
};

// The row for c, or none for a value outside 0..15 (which leaves a colour label as it is).
constexpr std::optional<ColorRow> ColorFor(std::int16_t c) {
    if (c < 0 || c > 15) return std::nullopt;
    return kColorTable[c];
}

}  // namespace mdlBot
