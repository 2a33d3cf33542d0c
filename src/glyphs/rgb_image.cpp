#include "glyphs/rgb_image.h"

#include <algorithm>

namespace mdlPaint {
namespace {

bool SizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

}  // namespace

std::optional<RgbImage> BlackImage(int width, int height) {
    if (!SizeAllowed(width, height)) return std::nullopt;
    RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(std::size_t(width) * std::size_t(height) * 3, 0);
    return image;
}

void CopyAsBgra(const RgbImage& image, std::uint8_t* out) {
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    for (std::size_t i = 0; i < pixels; ++i) {
        out[4 * i + 0] = image.rgb[3 * i + 2];
        out[4 * i + 1] = image.rgb[3 * i + 1];
        out[4 * i + 2] = image.rgb[3 * i + 0];
        out[4 * i + 3] = 0xFF;
    }
}

std::optional<RgbImage> Enlarge(const RgbImage& image, int factor) {
    if (factor < 1 ||
        !SizeAllowed(std::int64_t(image.width) * factor, std::int64_t(image.height) * factor))
        return std::nullopt;
    RgbImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* from =
                &image.rgb[(std::size_t(y / factor) * image.width + x / factor) * 3];
            std::copy(from, from + 3, &out.rgb[(std::size_t(y) * out.width + x) * 3]);
        }
    return out;
}

}  // namespace mdlPaint
