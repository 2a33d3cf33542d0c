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

}  // namespace mdlSwitches
