#include "icon_text.h"

#include <array>
#include <charconv>

namespace icongen {
namespace {

struct Colour {
    char key;
    bool transparent;
    std::uint32_t rgb;
};

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string_view TrimEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

bool Fail(std::string* error, int line, const std::string& why) {
    if (error) *error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
    return false;
}

struct Parsed {
    std::vector<Colour> colours;
    std::vector<std::string> rows;
};

bool ParseColour(std::string_view rest, int lineNo, Parsed& p, std::string* error) {
    // rest: "C RRGGBB" or "C transparent"
    if (rest.size() < 3 || rest[1] != ' ') return Fail(error, lineNo, "expected: colour C RRGGBB");
    char key = rest[0];
    std::string_view value = rest.substr(2);
    for (const Colour& c : p.colours)
        if (c.key == key) return Fail(error, lineNo, std::string("colour ") + key + " given twice");
    if (value == "transparent") {
        p.colours.push_back({key, true, 0});
        return true;
    }
    std::uint32_t rgb = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), rgb, 16);
    if (value.size() != 6 || ec != std::errc() || end != value.data() + value.size())
        return Fail(error, lineNo, "colour must be RRGGBB in hex or 'transparent'");
    p.colours.push_back({key, false, rgb});
    return true;
}

bool Parse(std::string_view text, Parsed& p, std::string* error) {
    int lineNo = 0;
    bool inPicture = false;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = TrimEnd(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        if (inPicture) {
            if (static_cast<int>(p.rows.size()) == kSize) {
                if (line.empty()) continue;
                return Fail(error, lineNo, "more than 32 picture lines");
            }
            if (static_cast<int>(line.size()) != kSize)
                return Fail(error, lineNo, "a picture line must have 32 characters");
            p.rows.emplace_back(line);
        } else if (line.empty() || line[0] == '#') {
            continue;
        } else if (line == "picture") {
            inPicture = true;
        } else if (line.substr(0, 7) == "colour ") {
            if (!ParseColour(line.substr(7), lineNo, p, error)) return false;
        } else {
            return Fail(error, lineNo, "expected 'colour', 'picture' or a comment");
        }
    }
    if (static_cast<int>(p.rows.size()) != kSize)
        return Fail(error, lineNo, "the picture needs 32 lines");
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> IconFromText(std::string_view text, std::string* error) {
    Parsed p;
    if (!Parse(text, p, error)) return std::nullopt;

    // Palette entries for the opaque colours, in order; a transparent key maps to black.
    std::array<std::uint32_t, kColours> palette{};
    std::array<int, 256> index;
    index.fill(-1);
    int used = 0;
    int black = -1;
    for (const Colour& c : p.colours) {
        if (c.transparent) continue;
        if (used == kColours) {
            Fail(error, 0, "more than 16 colours");
            return std::nullopt;
        }
        if (c.rgb == 0 && black < 0) black = used;
        palette[used] = c.rgb;
        index[static_cast<unsigned char>(c.key)] = used++;
    }
    std::array<bool, 256> transparent{};
    for (const Colour& c : p.colours) {
        if (!c.transparent) continue;
        if (black < 0) {
            Fail(error, 0, "a transparent colour needs the colour 000000 in the palette");
            return std::nullopt;
        }
        transparent[static_cast<unsigned char>(c.key)] = true;
        index[static_cast<unsigned char>(c.key)] = black;
    }
    for (int y = 0; y < kSize; ++y)
        for (char ch : p.rows[y])
            if (index[static_cast<unsigned char>(ch)] < 0) {
                Fail(error, 0, std::string("picture row ") + std::to_string(y + 1) +
                                   ": no colour for '" + ch + "'");
                return std::nullopt;
            }

    constexpr std::uint32_t kXorBytes = kSize * kSize / 2;
    constexpr std::uint32_t kAndBytes = kSize * kSize / 8;
    constexpr std::uint32_t kImageBytes = 40 + kColours * 4 + kXorBytes + kAndBytes;
    std::vector<std::uint8_t> out;
    // ICONDIR and its one ICONDIRENTRY
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.insert(out.end(), {kSize, kSize, kColours, 0});
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, kImageBytes);
    Put32(out, 22);
    // BITMAPINFOHEADER: the height counts the colour image and the mask
    Put32(out, 40);
    Put32(out, kSize);
    Put32(out, 2 * kSize);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, kXorBytes + kAndBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, kColours);
    Put32(out, 0);
    for (std::uint32_t rgb : palette)  // stored as blue, green, red, 0
        out.insert(out.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8),
                               std::uint8_t(rgb >> 16), std::uint8_t(0)});
    // Rows bottom-up: 4-bit colour indices, high nibble first; then the mask, 1 = see-through.
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 2)
            out.push_back(static_cast<std::uint8_t>(
                index[static_cast<unsigned char>(p.rows[y][x])] << 4 |
                index[static_cast<unsigned char>(p.rows[y][x + 1])]));
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 8) {
            std::uint8_t bits = 0;
            for (int b = 0; b < 8; ++b)
                if (transparent[static_cast<unsigned char>(p.rows[y][x + b])]) bits |= 0x80 >> b;
            out.push_back(bits);
        }
    return out;
}

}  // namespace icongen
