/*
 * Turns a bot record into PNG bytes and leaves storing them to the caller. PicturePng readies the
 * glyph sheet and GlyphTable, draws the thumbnail or the name strip, then encodes it. NamePngFits
 * tests a strip's size without drawing it.
 */
#include "pictures.h"

#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "png_file.h"
#include "preview/layout.h"
#include "preview/thumbnail.h"

namespace botinfo {

bool NamePngFits(int dpi, int scale) {
    const frmMain::PixelRect strip = frmMain::NameStripAt(dpi);
    // Widened first, so that the products cannot overflow int.
    return mdlPaint::SizeAllowed(std::int64_t(strip.width) * scale, std::int64_t(strip.height) * scale);
}

std::optional<std::string> PicturePng(const mdlBot::BotRecord& bot, const PictureOf& picture,
                                      std::string& error) {
    mdlPaint::BmpError why{};
    const mdlPaint::IndexedImage* sheet = mdlPaint::BuiltInGlyphSheet(&why);
    if (!sheet) {
        error = std::string("the built-in glyph sheet: ") + mdlPaint::Describe(why);
        return std::nullopt;
    }
    mdlSwitches::BuildGlyphTable();
    std::optional<mdlPaint::RgbImage> image;
    if (picture.thumbnail) {
        image = preview::RenderThumbnail(bot, *sheet, picture.size);
    } else {
        image = NameStrip(bot, *sheet, picture.dpi, picture.scale);
    }
    std::optional<std::string> png;
    if (image) png = pngfile::EncodePng(*image);
    // png is empty both when nothing was drawn and when encoding failed, so the two share this
    // reason.
    if (!png) error = "the picture would be too large";
    return png;
}

}  // namespace botinfo
