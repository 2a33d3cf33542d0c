// The glyph sheet as the program carries it: the bytes of assets/glyphs.bmp, built in.
#pragma once

#include <cstdint>
#include <span>

namespace mdlPaint {

// The whole BMP file (RLE8, 128 × 128, 256 colours), from its "BM" on; DecodeBmp reads it,
// and so does Windows (the information header starts at byte 14, the pixels at the file
// header's offset).
std::span<const std::uint8_t> GlyphSheetBmp();

}  // namespace mdlPaint
