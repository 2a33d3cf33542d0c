// The bot as a square picture for Explorer's icon views: its name in the console glyphs
// above its four clothing colours. Pixels only, so it comes out the same everywhere; the
// shell extension hands it to Explorer and botinfo writes it to a PNG.
//
// The picture, size × size pixels on black:
//   - the name, in the top three eighths: the glyph cells as the name strip draws them,
//     every pixel a whole-number block (never blurred), as large as fits. Blank cells at
//     the end of the name do not count. When even the smallest scale is too wide, the
//     first characters are shown, as many whole cells as fit.
//   - below it four swatches, shirt and pants in the upper row, team shirt and team pants
//     in the lower: a colour of the window's table fills its swatch; random (14) is the
//     table's dark grey with a "?" glyph on it; no colour (15, or any value the window
//     shows as "Not Used") is an empty grey frame.
#pragma once

#include <optional>

#include "bot/bot_info.h"
#include "glyphs/glyph_sheet.h"
#include "glyphs/name_render.h"

namespace preview {

// The largest thumbnail Windows asks for (its thumbnail cache's biggest size).
constexpr int kMaxThumbnailSize = 2560;

// The frame of a swatch with no colour set.
constexpr mdlPaint::Rgb kUnsetFrame{128, 128, 128};

// The picture of bot at size × size pixels (1..kMaxThumbnailSize), drawn with the glyph
// sheet; nothing for any other size. GlyphTable must have been built.
std::optional<mdlPaint::RgbImage> RenderThumbnail(const mdlBot::BotRecord& bot,
                                                  const mdlPaint::IndexedImage& sheet, int size);

// The same picture drawn into image, whatever it held, in its own memory where that is large
// enough: for a caller that draws one thumbnail after another. False, with image as it was,
// for a size out of range.
bool DrawThumbnail(mdlPaint::RgbImage& image, const mdlBot::BotRecord& bot,
                   const mdlPaint::IndexedImage& sheet, int size);

}  // namespace preview
