/*
 * Draws a bot's name strip or thumbnail in memory, encodes it as PNG and hands the finished bytes
 * to ReplaceFile. Both writers start with Sheet, which fetches the glyph sheet and builds
 * GlyphTable, and end in WritePicture. A step that yields nothing ends the chain with false and a
 * reason in error, so path is not touched until drawing and encoding have succeeded.
 */
#include "picture_png.h"

#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "png_file.h"
#include "preview/layout.h"
#include "preview/thumbnail.h"
#include "replace_file.h"

namespace botinfo {
namespace {

// The built-in glyph sheet, with GlyphTable built; nothing, with the reason, when it
// cannot be read.
const mdlPaint::IndexedImage* Sheet(std::string& error) {
    mdlPaint::BmpError why{};
    const mdlPaint::IndexedImage* sheet = mdlPaint::BuiltInGlyphSheet(&why);
    if (!sheet) error = std::string("the built-in glyph sheet: ") + mdlPaint::Describe(why);
    // Drawing a name relies on this table, so it is built here, before either caller draws.
    mdlSwitches::BuildGlyphTable();
    return sheet;
}

// The picture as a PNG at path, which it replaces only once the PNG is complete.
bool WritePicture(const mdlPaint::RgbImage& picture, const std::string& path,
                  std::string& error) {
    std::optional<std::string> png = pngfile::EncodePng(picture);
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

}  // namespace

bool NamePngFits(int dpi, int scale) {
    const frmMain::PixelRect strip = frmMain::NameStripAt(dpi);
    // Widened before multiplying, so that a large scale cannot overflow int. At 96 DPI and scale
    // 32 the 240 × 16 strip becomes 7680 × 512, or 3,932,160 pixels.
    const std::int64_t width = std::int64_t(strip.width) * scale;
    const std::int64_t height = std::int64_t(strip.height) * scale;
    // The sides are tested first, so the product is formed only from sides within kMaxImageSide.
    return width >= 1 && height >= 1 && width <= mdlPaint::kMaxImageSide &&
           height <= mdlPaint::kMaxImageSide && width * height <= mdlPaint::kMaxImagePixels;
}

bool WriteNamePng(const mdlBot::BotRecord& bot, const std::string& path, int scale, int dpi,
                  std::string& error) {
    const mdlPaint::IndexedImage* sheet = Sheet(error);
    if (!sheet) return false;
    const frmMain::PixelRect box = frmMain::NameStripAt(dpi);
    std::optional<mdlPaint::RgbImage> strip =
        mdlPaint::RenderName(bot.NameCodes, 1, *sheet, box.width, box.height);
    if (strip) strip = mdlPaint::Enlarge(*strip, scale);
    // Empty when either RenderName or Enlarge gave nothing; both end with the same reason.
    if (!strip) {
        error = "the picture would be too large";
        return false;
    }
    return WritePicture(*strip, path, error);
}

bool WriteThumbnailPng(const mdlBot::BotRecord& bot, const std::string& path, int size,
                       std::string& error) {
    const mdlPaint::IndexedImage* sheet = Sheet(error);
    if (!sheet) return false;
    std::optional<mdlPaint::RgbImage> picture = preview::RenderThumbnail(bot, *sheet, size);
    if (!picture) {
        error = "size out of range";
        return false;
    }
    return WritePicture(*picture, path, error);
}

}  // namespace botinfo
