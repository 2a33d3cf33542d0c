#include "glyphs/glyph_table.h"

namespace mdlSwitches {

std::array<std::int16_t, kGlyphCount> GlyphTable{};

void BuildGlyphTable() {
    for (int c = 0; c < kGlyphCount; ++c)
        GlyphTable[c] = (c >= 32 && c <= 254) ? static_cast<std::int16_t>(c) : kNoGlyph;
}

std::int16_t GlyphFor(std::int16_t code) {
    if (code < 0 || code >= kGlyphCount) return kNoGlyph;
    return GlyphTable[code];
}

std::string ConsoleCharacter(std::int16_t code) {
    if (code >= 32 && code <= 126) return std::string(1, char(code));
    if (code >= 160 && code <= 254) return std::string(1, char(code - 128));
    return kPlaceholder;
}

}  // namespace mdlSwitches
