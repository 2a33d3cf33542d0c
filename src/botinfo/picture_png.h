// The bot's name strip and its thumbnail as PNGs, drawn as the viewer and Explorer show
// them, for web pages.
#pragma once

#include <string>

#include "bot/bot_info.h"

namespace botinfo {

constexpr int kMaxScale = 32;
// The DPIs a strip can be drawn at: half of 96 up to ten times it.
constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 960;

// Whether the strip at dpi DPI, every pixel a scale × scale block, stays within the
// pictures' limits (kMaxImageSide): at 96 DPI any scale 1..kMaxScale does.
bool NamePngFits(int dpi, int scale);

// Writes the name strip of bot, as the viewer draws it at dpi DPI (240 × 16 at 96 DPI),
// every pixel a scale × scale block, to path with the built-in glyph sheet; false, with the
// reason in error, when it cannot. The picture goes to a file beside path first and takes
// its place only when complete, so a failed write leaves an existing file at path as it
// was. scale is 1..kMaxScale, dpi kMinDpi..kMaxDpi.
bool WriteNamePng(const mdlBot::BotRecord& bot, const std::string& path, int scale, int dpi,
                  std::string& error);

// Writes the thumbnail of bot (size × size, as the shell extension gives it to Explorer) to
// path; false, with the reason in error, when it cannot. size is 1..kMaxThumbnailSize.
bool WriteThumbnailPng(const mdlBot::BotRecord& bot, const std::string& path, int size,
                       std::string& error);

}  // namespace botinfo
