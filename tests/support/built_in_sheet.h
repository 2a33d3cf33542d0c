// The glyph sheet built into the core, as the tests read it.
#pragma once

#include "glyphs/glyph_sheet.h"

namespace test_support {

// The built-in sheet, decoded once. A sheet that does not decode fails the test that asks
// first, with the reason, and gives an empty picture.
const mdlPaint::IndexedImage& BuiltInSheet();

}  // namespace test_support
