// Fuzz target: any bytes as the glyph sheet's bitmap. The reader must refuse or read them
// without a fault; what it reads must survive writing and reading again unchanged, and a
// name strip painted from it must stay inside the strip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<mdlPaint::IndexedImage> sheet = mdlPaint::DecodeBmp({data, size});
    if (!sheet) return 0;
    if (mdlPaint::DecodeBmp(mdlPaint::EncodeBmpRle8(*sheet)) != sheet) std::abort();

    // The first bytes double as a name, so odd codes reach odd cells of odd sheets.
    std::int16_t name[15] = {};
    for (std::size_t i = 0; i < 15 && 2 * i + 1 < size; ++i)
        name[i] = std::int16_t(data[2 * i] | data[2 * i + 1] << 8);
    mdlSwitches::BuildGlyphTable();
    std::optional<mdlPaint::RgbImage> strip = mdlPaint::RenderName(
        name, 1, *sheet, mdlPaint::kNameStripWidth, mdlPaint::kNameStripHeight);
    if (!strip || strip->rgb.size() !=
                      std::size_t(mdlPaint::kNameStripWidth) * mdlPaint::kNameStripHeight * 3)
        std::abort();
    return 0;
}
