#include "support/built_in_sheet.h"

#include <gtest/gtest.h>

#include "glyphs/glyph_sheet_bytes.h"

namespace test_support {

const mdlPaint::IndexedImage& BuiltInSheet() {
    static const mdlPaint::IndexedImage empty;
    mdlPaint::BmpError why{};
    const mdlPaint::IndexedImage* sheet = mdlPaint::BuiltInGlyphSheet(&why);
    EXPECT_TRUE(sheet) << mdlPaint::Describe(why);
    return sheet ? *sheet : empty;
}

}  // namespace test_support
