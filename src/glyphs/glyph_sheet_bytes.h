// The glyph sheet as the program carries it: the bytes of assets/glyphs.bmp, built in.
#pragma once

#include <cstdint>
#include <span>

#include "glyphs/glyph_sheet.h"

namespace mdlPaint {

// The whole BMP file (RLE8, 128 × 128, 256 colours), from its "BM" on; DecodeBmp reads it,
// and so does Windows (the information header starts at byte 14, the pixels at the file
// header's offset).
std::span<const std::uint8_t> GlyphSheetBmp();

// The built-in sheet decoded, once for the whole process, on first use, from whichever
// thread asks first; read-only afterwards. Null, with the reason in *why when asked, if the
// bytes do not decode.
const IndexedImage* BuiltInGlyphSheet(BmpError* why = nullptr);

}  // namespace mdlPaint
