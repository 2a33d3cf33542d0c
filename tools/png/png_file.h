// RGB pictures to and from PNG files, through libpng's simplified interface.
#pragma once

#include <optional>
#include <string>

#include "glyphs/name_render.h"

namespace pngfile {

// The bytes of image as an 8-bit RGB PNG; nothing when it cannot be encoded.
std::optional<std::string> EncodePng(const mdlPaint::RgbImage& image);

// Writes image as an 8-bit RGB PNG; false, with the reason in error, when it cannot.
bool WritePng(const std::string& path, const mdlPaint::RgbImage& image, std::string& error);

// Reads any PNG as 8-bit RGB (transparency dropped against black); nothing, with the
// reason in error, when it cannot.
std::optional<mdlPaint::RgbImage> ReadPng(const std::string& path, std::string& error);

}  // namespace pngfile
