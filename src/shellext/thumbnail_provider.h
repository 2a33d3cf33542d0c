// The thumbnail provider: Explorer's icon views show the bot's thumbnail (the portable
// picture of preview/thumbnail.h) for a ".bot" file.
//
// Initialize (IInitializeWithStream) keeps the stream; each GetThumbnail(cx) reads the bot
// from it anew and returns a cx × cx 32-bit top-down DIB section, fully opaque (every
// alpha byte 0xFF, WTSAT_RGB). cx is 1..kMaxThumbnailSize; another size is E_INVALIDARG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "bot/bot_info.h"
#include "glyphs/name_render.h"

namespace shellext {

// A new thumbnail provider's interface riid in *ppv.
HRESULT CreateThumbnailProvider(REFIID riid, void** ppv);

// The picture as the bitmap Explorer takes: cx × cx, 32 bits, top-down, every pixel
// blue, green, red, 0xFF. Null when it cannot be made.
HBITMAP ThumbnailBitmap(const mdlPaint::RgbImage& picture);

}  // namespace shellext
