/*
 * Builds black or enlarged pictures and turns RGB into 32-bit pixels. The two functions that make
 * a picture put the size to SizeAllowed before taking memory, and a refusal comes back as nullopt.
 * The copy checks nothing: it relies on rgb holding three bytes for each pixel and on the caller's
 * room in out.
 */
#include "glyphs/rgb_image.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mdlPaint {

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
    const std::uint8_t* in = image.rgb.data();
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four pixels at a time, as words: 12 bytes read, each pixel's three turned round
        // into one word with the alpha byte. A thumbnail is 65,536 pixels; this takes half
        // the time of the byte loop below.
        auto put = [](std::uint8_t* to, std::uint64_t rgb) {
            // The shift drops whatever lies above the pixel's 24 bits, so callers need not mask.
            // Bytes 0,R,G,B in memory order swap to B,G,R,0, and the OR fills the last with 255.
            const std::uint32_t bgra = __builtin_bswap32(std::uint32_t(rgb) << 8) | 0xFF000000u;
            std::memcpy(to, &bgra, sizeof bgra);
        };
        for (; i + 4 <= pixels; i += 4, in += 12, out += 16) {
            std::uint64_t first;
            std::uint32_t last;
            std::memcpy(&first, in, sizeof first);
            std::memcpy(&last, in + 8, sizeof last);
            put(out, first);
            put(out + 4, first >> 24);
            // The third pixel straddles the two reads: bytes 6 and 7 end first, byte 8 begins
            // last.
            put(out + 8, first >> 48 | std::uint64_t{last} << 16);
            put(out + 12, last >> 8);
        }
    }
    // Takes the zero to three pixels left over, or all of them on a big-endian machine.
    for (; i < pixels; ++i, in += 3, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 0xFF;
    }
}

std::optional<RgbImage> Enlarge(const RgbImage& image, int factor) {
    // Multiplied in 64 bits, so an oversized product is refused rather than overflowing int.
    if (factor < 1 ||
        !SizeAllowed(std::int64_t(image.width) * factor, std::int64_t(image.height) * factor))
        return std::nullopt;
    RgbImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Division picks the source pixel: with factor 3, x 0 to 2 read column 0 and x 3 reads
            // column 1.
            const std::uint8_t* from =
                &image.rgb[(std::size_t(y / factor) * image.width + x / factor) * 3];
            std::copy(from, from + 3, &out.rgb[(std::size_t(y) * out.width + x) * 3]);
        }
    return out;
}

}  // namespace mdlPaint
