// Writing PNG files: the chunks by hand, the pixels deflated and checksummed by zlib.
#include "png_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "text/utf.h"

namespace pngfile {
namespace {

// The largest length a PNG chunk may declare.
constexpr std::size_t kMaxChunkData = 0x7FFFFFFF;

// Most significant byte first, as PNG stores its integers: 315 becomes 00 00 01 3B.
void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

// Length, type, data, and the CRC of the type and the data.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    // The length counts the data alone, without the type or the CRC.
    Put32(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type);
    out.append(data);
    // Taken after both appends, since growing the string can move its bytes. Starting at typeAt
    // keeps the length and any earlier chunks out of the CRC.
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    Put32(out, std::uint32_t(crc32_z(crc32_z(0, nullptr, 0), checked, out.size() - typeAt)));
}

std::FILE* OpenForWriting(const std::string& path, std::string& error) {
    // An embedded NUL would end the name early at c_str() and open a different file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        error = "not a file name";
        return nullptr;
    }
#ifdef _WIN32
    std::FILE* f = _wfopen(mdlCommon::WideFromUtf8(path).c_str(), L"wb");
#else
    std::FILE* f = std::fopen(path.c_str(), "wb");
#endif
    if (!f) error = std::strerror(errno);
    return f;
}

}  // namespace

// The byte count must match the sides exactly, because the row loop below reads by width and
// height without further checks.
std::optional<std::string> EncodePng(const mdlPaint::RgbImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > mdlPaint::kMaxImageSide ||
        image.height > mdlPaint::kMaxImageSide ||
        image.rgb.size() != std::size_t(image.width) * std::size_t(image.height) * 3)
        return std::nullopt;

    // Each row after its filter byte 0 (none). Within the image limits this stays far below
    // what zlib's 32-bit lengths on Windows can hold.
    const std::size_t rowBytes = std::size_t(image.width) * 3;
    // A 315 × 99 picture gives 99 rows of 1 + 945 bytes, 93,654 in all.
    std::string raw;
    raw.reserve((rowBytes + 1) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&image.rgb[rowBytes * std::size_t(y)]), rowBytes);
    }
    // compress2 takes the buffer's capacity in deflatedSize and leaves the true length there, to
    // which the string is then cut.
    uLongf deflatedSize = compressBound(uLong(raw.size()));
    std::string deflated(deflatedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &deflatedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK ||
        deflatedSize > kMaxChunkData)
        return std::nullopt;
    deflated.resize(deflatedSize);

    std::string header;
    Put32(header, std::uint32_t(image.width));
    Put32(header, std::uint32_t(image.height));
    header += std::string_view("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace

    std::string png(kPngSignature);
    // IHDR has to come first and IEND last; IEND has no data, so its CRC covers only its type.
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", deflated);
    PutChunk(png, "IEND", {});
    return png;
}

// Encoding comes before opening, as "wb" empties an existing file: a picture that cannot be
// encoded leaves the old file untouched.
bool WritePng(const std::string& path, const mdlPaint::RgbImage& image, std::string& error) {
    std::optional<std::string> png = EncodePng(image);
    if (!png) {
        error = "the picture cannot be stored as a PNG";
        return false;
    }
    std::FILE* f = OpenForWriting(path, error);
    if (!f) return false;
    const bool written = std::fwrite(png->data(), 1, png->size(), f) == png->size();
    if (!written) error = std::strerror(errno);
    // Closing flushes buffered bytes, so a full disk may show up only here. The file is closed
    // even after a short write, whose earlier error is then kept.
    if (std::fclose(f) != 0 && written) {
        error = std::strerror(errno);
        return false;
    }
    return written;
}

}  // namespace pngfile
