#include "name_png.h"

#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "png_file.h"
#include "replace_file.h"

namespace botinfo {

bool WriteNamePng(const mdlBot::BotRecord& bot, const std::string& path, int scale,
                  std::string& error) {
    mdlPaint::BmpError why{};
    std::optional<mdlPaint::IndexedImage> sheet =
        mdlPaint::DecodeBmp(mdlPaint::GlyphSheetBmp(), &why);
    if (!sheet) {
        error = std::string("the built-in glyph sheet: ") + mdlPaint::Describe(why);
        return false;
    }
    mdlSwitches::BuildGlyphTable();
    std::optional<mdlPaint::RgbImage> strip = mdlPaint::RenderName(
        bot.NameCodes, 1, *sheet, mdlPaint::kNameStripWidth, mdlPaint::kNameStripHeight);
    if (strip) strip = mdlPaint::Enlarge(*strip, scale);
    if (!strip) {
        error = "scale out of range";
        return false;
    }
    std::optional<std::string> png = pngfile::EncodePng(*strip);
    if (!png) {
        error = "the picture cannot be encoded as PNG";
        return false;
    }
    if (std::optional<std::string> why = ReplaceFile(path, *png)) {
        error = *why;
        return false;
    }
    return true;
}

}  // namespace botinfo
