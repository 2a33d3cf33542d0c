#include "support/built_in_sheet.h"

#include <gtest/gtest.h>

#include <optional>

#include "glyphs/glyph_sheet_bytes.h"

namespace test_support {

const mdlPaint::IndexedImage& BuiltInSheet() {
    static const mdlPaint::IndexedImage sheet = [] {
        mdlPaint::BmpError why{};
        std::optional<mdlPaint::IndexedImage> s =
            mdlPaint::DecodeBmp(mdlPaint::GlyphSheetBmp(), &why);
        EXPECT_TRUE(s) << mdlPaint::Describe(why);
        return s.value_or(mdlPaint::IndexedImage{});
    }();
    return sheet;
}

}  // namespace test_support
