#include "preview/thumbnail.h"

#include <algorithm>
#include <span>

#include "glyphs/glyph_table.h"
#include "preview/bot_view.h"
#include "preview/color.h"

namespace preview {
namespace {

using mdlPaint::IndexedImage;
using mdlPaint::Rgb;
using mdlPaint::RgbImage;

constexpr std::int16_t kQuestionMark = '?';

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The box's first row pixel by pixel, the others copies of it: a swatch is most of the
// picture, and Explorer asks for a folder's thumbnails at once.
void Fill(RgbImage& image, Box b, Rgb c) {
    const int x0 = std::max(b.x, 0), x1 = std::min(b.x + b.width, image.width);
    const int y0 = std::max(b.y, 0), y1 = std::min(b.y + b.height, image.height);
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t rowBytes = std::size_t(x1 - x0) * 3;
    std::uint8_t* const first = &image.rgb[(std::size_t(y0) * image.width + x0) * 3];
    for (std::uint8_t* p = first; p != first + rowBytes; p += 3) {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    for (int y = y0 + 1; y < y1; ++y)
        std::copy_n(first, rowBytes, &image.rgb[(std::size_t(y) * image.width + x0) * 3]);
}

void Frame(RgbImage& image, Box b, int thickness, Rgb c) {
    const int t = std::min({thickness, b.width, b.height});
    Fill(image, {b.x, b.y, b.width, t}, c);
    Fill(image, {b.x, b.y + b.height - t, b.width, t}, c);
    Fill(image, {b.x, b.y, t, b.height}, c);
    Fill(image, {b.x + b.width - t, b.y, t, b.height}, c);
}

// The glyph that name position code draws, as the strip picks it.
std::int16_t GlyphOf(std::int16_t code) {
    const std::int16_t g = mdlSwitches::GlyphFor(code);
    return g == mdlSwitches::kNoGlyph ? mdlSwitches::kBlankGlyph : g;
}

bool CellIsEmpty(const IndexedImage& sheet, int cell, std::int16_t glyph) {
    const int x0 = cell * (glyph % 16), y0 = cell * (glyph / 16);
    for (int y = y0; y < y0 + cell && y < sheet.height; ++y)
        for (int x = x0; x < x0 + cell && x < sheet.width; ++x)
            if (!(sheet.palette[sheet.At(x, y)] == kBlack.rgb)) return false;
    return true;
}

// The name's positions up to its last one that draws something.
int NameLength(const mdlBot::NameCodeArray& codes, const IndexedImage& sheet, int cell) {
    int length = 0;
    for (int i = 0; i < mdlBot::kNameLength; ++i)
        if (!CellIsEmpty(sheet, cell, GlyphOf(codes[i]))) length = i + 1;
    return length;
}

// Copies the glyph's cell, every pixel a scale × scale block, leaving the cell's black
// background out so that the swatch shows through.
void DrawGlyphOver(RgbImage& image, int x, int y, int scale, const IndexedImage& sheet, int cell,
                   std::int16_t glyph) {
    const int sx = cell * (glyph % 16), sy = cell * (glyph / 16);
    for (int v = 0; v < cell; ++v)
        for (int u = 0; u < cell; ++u) {
            if (sx + u >= sheet.width || sy + v >= sheet.height) continue;
            const Rgb c = sheet.palette[sheet.At(sx + u, sy + v)];
            if (c == kBlack.rgb) continue;
            Fill(image, {x + u * scale, y + v * scale, scale, scale}, c);
        }
}

void DrawName(RgbImage& image, Box band, const mdlBot::BotRecord& bot, const IndexedImage& sheet,
              int cell) {
    const int length = NameLength(bot.NameCodes, sheet, cell);
    if (length == 0 || band.width < cell || band.height < cell) return;
    const int scale = std::max(1, std::min(band.width / (length * cell), band.height / cell));
    const int shown = std::min(length, band.width / (scale * cell));
    const int edge = scale * cell;
    std::optional<RgbImage> strip =
        mdlPaint::RenderName(std::span(bot.NameCodes.data(), std::size_t(shown)), 1, sheet,
                             shown * edge, edge);
    if (!strip) return;
    const int x0 = band.x + (band.width - strip->width) / 2;
    const int y0 = band.y + (band.height - strip->height) / 2;
    for (int y = 0; y < strip->height; ++y)
        std::copy_n(&strip->rgb[std::size_t(y) * strip->width * 3], strip->width * 3,
                    &image.rgb[(std::size_t(y0 + y) * image.width + x0) * 3]);
}

// A colour label as a swatch: its colour, or a frame where it shows the system's colour
// for no colour given.
void DrawSwatch(RgbImage& image, Box b, const preview::ControlView& label,
                const IndexedImage& sheet, int cell, int frame) {
    if (b.width <= 0 || b.height <= 0) return;
    if (label.back.kind != preview::ColorKind::Rgb) {
        Frame(image, b, frame, kUnsetFrame);
        return;
    }
    Fill(image, b, label.back.rgb);
    if (label.value != mdlBot::kRandomColor) return;
    const int room = std::min(b.width, b.height);
    const int scale = room < cell ? 0 : std::max(1, room * 3 / 4 / cell);
    if (scale == 0) return;
    DrawGlyphOver(image, b.x + (b.width - scale * cell) / 2, b.y + (b.height - scale * cell) / 2,
                  scale, sheet, cell, kQuestionMark);
}

}  // namespace

std::optional<RgbImage> RenderThumbnail(const mdlBot::BotRecord& bot, const IndexedImage& sheet,
                                        int size) {
    RgbImage image;
    if (!DrawThumbnail(image, bot, sheet, size)) return std::nullopt;
    return image;
}

static_assert(kMaxThumbnailSize <= mdlPaint::kMaxImageSide &&
                  std::int64_t{kMaxThumbnailSize} * kMaxThumbnailSize <= mdlPaint::kMaxImagePixels,
              "every thumbnail is a picture the drawing code takes");

bool DrawThumbnail(RgbImage& image, const mdlBot::BotRecord& bot, const IndexedImage& sheet,
                   int size) {
    if (size < 1 || size > kMaxThumbnailSize) return false;
    image.width = image.height = size;
    image.rgb.assign(std::size_t(size) * std::size_t(size) * 3, 0);  // black
    const int cell = mdlPaint::CellEdge(sheet.width);
    if (cell <= 0) return true;

    const int margin = std::max(1, size / 32);
    const int gap = std::max(1, size / 64);
    const int inner = size - 2 * margin;
    if (inner <= 0) return true;
    const Box name{margin, margin, inner, inner * 3 / 8};
    DrawName(image, name, bot, sheet, cell);

    // Two rows of two, with at least a gap between them; the rest of an odd pixel goes to
    // the gap, so the swatches are all the same size. The colour labels fill them in the
    // order of their captions, row by row.
    const int top = name.y + name.height + gap, bottom = size - margin;
    const int width = (inner - gap) / 2, height = (bottom - top - gap) / 2;
    const int left = margin, right = size - margin - width, lower = bottom - height;
    const Box boxes[4] = {{left, top, width, height},
                          {right, top, width, height},
                          {left, lower, width, height},
                          {right, lower, width, height}};
    const preview::BotView view = preview::ViewOf(bot);
    int swatch = 0;
    for (const preview::Setting& s : preview::kSettings) {
        const preview::ControlView& shown = *view.Find(s.shownBy);
        if (shown.kind == frmMain::ControlKind::ColorLabel && swatch < 4)
            DrawSwatch(image, boxes[swatch++], shown, sheet, cell, gap);
    }
    return true;
}

}  // namespace preview
