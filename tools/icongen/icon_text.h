// The window icon's editable text form and the .ico file made from it.
//
// The text: lines starting with '#' and blank lines are comments. "colour C RRGGBB" gives
// the character C a colour (hex), in palette order, at most 16 colours; "colour C
// transparent" makes C see-through (such pixels use the palette's black, which must then
// exist). After a line "picture" come exactly 32 lines of 32 characters, top row first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace icongen {

constexpr int kSize = 32;
constexpr int kColours = 16;

// The .ico bytes (one 32 x 32 image, 4 bits per pixel, with its transparency mask), or no
// value with *error saying what is wrong (line number and reason).
std::optional<std::vector<std::uint8_t>> IconFromText(std::string_view text, std::string* error);

}  // namespace icongen
