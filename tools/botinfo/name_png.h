// The bot's name strip as a PNG, drawn as the viewer draws it, for web pages.
#pragma once

#include <string>

#include "bot/bot_info.h"

namespace botinfo {

constexpr int kMaxScale = 32;

// Writes the name strip of bot (240 × 16, every pixel a scale × scale block) to path with
// the built-in glyph sheet; false, with the reason in error, when it cannot. The picture
// goes to a file beside path first and takes its place only when complete, so a failed
// write leaves an existing file at path as it was. scale is 1..kMaxScale.
bool WriteNamePng(const mdlBot::BotRecord& bot, const std::string& path, int scale,
                  std::string& error);

}  // namespace botinfo
