// RGB pictures as PNG files: our own small writer over zlib, for every build, and libpng's
// reader for the native tools and tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "glyphs/name_render.h"

namespace pngfile {

// The eight bytes every PNG file begins with.
inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// The bytes of an 8-bit RGB PNG of image: one IDAT chunk, every row unfiltered, deflated by
// zlib at its best compression. The same image gives the same bytes on every system, so a
// picture made by botinfo on Windows equals the one made on Linux. Nothing when the image
// is empty or its compressed data would not fit one chunk (2^31 - 1 bytes).
std::optional<std::string> EncodePng(const mdlPaint::RgbImage& image);

// Writes EncodePng's bytes to path (UTF-8; on Windows opened by its wide name, so any file
// name works); false, with the reason in error, when it cannot.
bool WritePng(const std::string& path, const mdlPaint::RgbImage& image, std::string& error);

// Reads any PNG as 8-bit RGB (transparency dropped against black); nothing, with the
// reason in error, when it cannot. Native builds only: it is libpng's.
std::optional<mdlPaint::RgbImage> ReadPng(const std::string& path, std::string& error);

}  // namespace pngfile
