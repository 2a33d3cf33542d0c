// The glyph sheet's source text: the palette, the colour swap that makes the alternate
// set, and one 8 × 8 picture in characters for each of the cells 0..127.
//
//   # a comment (outside a picture)
//   palette INDEX CHAR R G B    entry INDEX (0..255) is R G B and is drawn as CHAR;
//                               entry 0 must be black: it is every cell's background
//   alternate F=T ...           cell g + 128 is cell g with each character F drawn as T
//   cell N [words]              cell N (0..127); the next 8 lines are its 8 rows of 8
//                               characters, top row first
//
// Every cell 0..127 appears exactly once; palette entries not listed are black.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "glyphs/glyph_sheet.h"

namespace glyphsheet {

constexpr int kCellEdge = 8;
constexpr int kCellsPerRow = 16;
constexpr int kSheetEdge = kCellEdge * kCellsPerRow;  // 128
constexpr int kDrawnCells = 128;                      // the rest is the alternate set

// The 128 × 128 sheet; nothing, with "line N: why" in error, when the text is malformed.
std::optional<mdlPaint::IndexedImage> ParseSheetSource(std::string_view text, std::string& error);

}  // namespace glyphsheet
