#include "support/same_pixels.h"

#include <cstdio>

namespace test_support {

std::string Hex(mdlPaint::Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

testing::AssertionResult SamePixels(const mdlPaint::RgbImage& got, const mdlPaint::RgbImage& want) {
    if (got.width != want.width || got.height != want.height)
        return testing::AssertionFailure() << "size " << got.width << "x" << got.height
                                           << ", expected " << want.width << "x" << want.height;
    int differing = 0;
    std::string first;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (got.At(x, y) != want.At(x, y) && differing++ == 0)
                first = " first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                        Hex(got.At(x, y)) + " for " + Hex(want.At(x, y));
    if (differing == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " pixels differ," << first;
}

}  // namespace test_support
