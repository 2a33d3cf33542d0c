// RGB pictures compared pixel for pixel, for the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "glyphs/name_render.h"

namespace test_support {

// Success when both have the same size and the same pixels; otherwise the sizes, or how
// many pixels differ and the first of them (the top row first).
testing::AssertionResult SamePixels(const mdlPaint::RgbImage& got, const mdlPaint::RgbImage& want);

// "RRGGBB" in capital hexadecimal digits.
std::string Hex(mdlPaint::Rgb colour);

}  // namespace test_support
