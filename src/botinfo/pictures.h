// The bot's pictures as PNG bytes: its name strip as the viewer draws it and its thumbnail
// as Explorer shows it, for web pages.
#pragma once

#include <optional>
#include <string>

#include "bot/bot_info.h"
#include "glyphs/name_render.h"
#include "preview/layout.h"

namespace botinfo {

constexpr int kMaxScale = 32;
// The DPIs a strip can be drawn at: half of 96 up to ten times it.
constexpr int kMinDpi = frmMain::kDefaultDpi / 2;
constexpr int kMaxDpi = frmMain::kDefaultDpi * 10;
// The thumbnail's edge when no other is asked for.
constexpr int kDefaultThumbnailSize = 256;

// Whether the strip at dpi DPI, every pixel a scale × scale block, stays within the
// pictures' limits (kMaxImageSide): at 96 DPI any scale 1..kMaxScale does.
bool NamePngFits(int dpi, int scale);

// The name strip of bot as the viewer draws it at dpi DPI, every pixel a scale × scale
// block; nothing when it would be beyond the pictures' limits. GlyphTable must have been
// built. Here in full, so that the browser page draws it without the PNG writer.
inline std::optional<mdlPaint::RgbImage> NameStrip(const mdlBot::BotRecord& bot, const mdlPaint::IndexedImage& sheet,
                                                   int dpi, int scale) {
    const frmMain::PixelRect box = frmMain::NameStripAt(dpi);
    std::optional<mdlPaint::RgbImage> strip = mdlPaint::RenderName(bot.NameCodes, 1, sheet, box.width, box.height);
    if (strip) strip = mdlPaint::Enlarge(*strip, scale);
    return strip;
}

// Which picture, and its size.
struct PictureOf {
    bool thumbnail = false;
    int dpi = frmMain::kDefaultDpi, scale = 1;  // the name strip: scale 1..kMaxScale, dpi kMinDpi..kMaxDpi
    int size = kDefaultThumbnailSize;           // the thumbnail: 1..kMaxThumbnailSize
};

// The PNG of bot's picture, drawn with the built-in glyph sheet: the name strip as the
// viewer draws it at dpi DPI (240 × 16 at 96 DPI), every pixel a scale × scale block, or
// the thumbnail (size × size, as the shell extension gives it to Explorer). Nothing, with
// the reason in error, when it cannot be made.
std::optional<std::string> PicturePng(const mdlBot::BotRecord& bot, const PictureOf& picture,
                                      std::string& error);

}  // namespace botinfo
