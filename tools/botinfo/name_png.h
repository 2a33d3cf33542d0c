// The bot's name strip and its thumbnail as PNGs, drawn as the viewer and Explorer show
// them, for web pages.
#pragma once

#include <string>

#include "bot/bot_info.h"

namespace botinfo {

constexpr int kMaxScale = 32;

// Writes the name strip of bot (240 × 16, every pixel a scale × scale block) to path with
// the built-in glyph sheet; false, with the reason in error, when it cannot.
// scale is 1..kMaxScale.
bool WriteNamePng(const mdlBot::BotRecord& bot, const std::string& path, int scale,
                  std::string& error);

// Writes the thumbnail of bot (size × size, as the shell extension gives it to Explorer) to
// path; false, with the reason in error, when it cannot. size is 1..kMaxThumbnailSize.
bool WriteThumbnailPng(const mdlBot::BotRecord& bot, const std::string& path, int size,
                       std::string& error);

}  // namespace botinfo
