// From a character code of the game's console set to its glyph on the glyph sheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mdlSwitches {

constexpr int kGlyphCount = 256;
constexpr std::int16_t kNoGlyph = 0;
constexpr std::int16_t kBlankGlyph = 32;  // the empty cell drawn for a code without a glyph

// Glyph number by character code 0..255; all 0 until BuildGlyphTable has run.
extern std::array<std::int16_t, kGlyphCount> GlyphTable;

// Codes 32..254 are their own glyphs; 0..31 (the game's special symbols) and 255 have none.
void BuildGlyphTable();

// The table's entry for code; a code outside 0..255 has no glyph either.
std::int16_t GlyphFor(std::int16_t code);

// A name code as a terminal shows it, in UTF-8: 32..126 as themselves, 160..254 as their
// character minus 128 (the game's other colouring of the same letter), anything else as
// kPlaceholder.
constexpr const char* kPlaceholder = "\xC2\xB7";  // a middle dot
std::string ConsoleCharacter(std::int16_t code);

}  // namespace mdlSwitches
