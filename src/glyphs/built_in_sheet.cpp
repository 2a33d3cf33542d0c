#include "glyphs/glyph_sheet_bytes.h"

#include <memory>
#include <optional>

namespace mdlPaint {
namespace {

struct Decoded {
    std::optional<IndexedImage> sheet;
    BmpError why{};
};

// On the heap, so that the program's data holds a pointer rather than the palette; freed
// when the program ends or the DLL is unloaded.
std::unique_ptr<const Decoded> Decode() {
    auto d = std::make_unique<Decoded>();
    d->sheet = DecodeBmp(GlyphSheetBmp(), &d->why);
    return d;
}

}  // namespace

const IndexedImage* BuiltInGlyphSheet(BmpError* why) {
    static const std::unique_ptr<const Decoded> decoded = Decode();
    if (!decoded->sheet && why) *why = decoded->why;
    return decoded->sheet ? &*decoded->sheet : nullptr;
}

}  // namespace mdlPaint
