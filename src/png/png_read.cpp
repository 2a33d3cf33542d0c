// Reading PNG files, through libpng's simplified interface.
#include "png_file.h"

#include <png.h>

#include <cstring>

namespace pngfile {

std::optional<mdlPaint::RgbImage> ReadPng(const std::string& path, std::string& error) {
    png_image png;
    // libpng needs the structure zeroed, with its version set, before the first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE and the final read, which both go by it.
    png.format = PNG_FORMAT_RGB;
    if (png.width > png_uint_32(mdlPaint::kMaxImageSide) ||
        png.height > png_uint_32(mdlPaint::kMaxImageSide)) {
        error = "picture too large";
        png_image_free(&png);
        return std::nullopt;
    }
    mdlPaint::RgbImage image;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    const png_color black{0, 0, 0};
    // Stride 0 means tightly packed rows, top first, as RgbImage keeps them. On success this call
    // releases libpng's state itself, so only the failure paths free it.
    if (!png_image_finish_read(&png, &black, image.rgb.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace pngfile
