// A picture of red, green and blue bytes, and the few things done to one whole.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace mdlPaint {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// width × height pixels of three bytes (red, green, blue), the top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    }
    bool operator==(const RgbImage&) const = default;
};

// Pictures made here are at most kMaxImageSide on each side and kMaxImagePixels in all;
// a larger size is refused.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 24;

// Whether a picture of width × height pixels may be made: both at least 1 and within the
// limits.
constexpr bool SizeAllowed(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// All black; nothing when the size is beyond the limits or not positive.
std::optional<RgbImage> BlackImage(int width, int height);

// The pixels in the byte order of a top-down 32-bit bitmap on Windows (blue, green, red,
// 255), into out, which has room for width × height × 4 bytes.
void CopyAsBgra(const RgbImage& image, std::uint8_t* out);

// Every pixel as a factor × factor block; nothing when factor is below 1 or the result
// would be beyond the limits.
std::optional<RgbImage> Enlarge(const RgbImage& image, int factor);

}  // namespace mdlPaint
