#include "png_file.h"

#include <png.h>

#include <cstring>

namespace pngfile {

std::optional<std::string> EncodePng(const mdlPaint::RgbImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    std::optional<std::string> bytes;
    if (png_image_write_get_memory_size(png, size, 0, image.rgb.data(), 0, nullptr)) {
        bytes.emplace(size, '\0');
        if (png_image_write_to_memory(&png, bytes->data(), &size, 0, image.rgb.data(), 0, nullptr))
            bytes->resize(size);
        else
            bytes.reset();
    }
    png_image_free(&png);
    return bytes;
}

bool WritePng(const std::string& path, const mdlPaint::RgbImage& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

std::optional<mdlPaint::RgbImage> ReadPng(const std::string& path, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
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
    if (!png_image_finish_read(&png, &black, image.rgb.data(), 0, nullptr)) {
        error = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace pngfile
