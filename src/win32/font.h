// The fonts of our controls, which delete themselves.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <type_traits>

#include "preview/bot_view.h"

namespace win32 {

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteGdiObject>;

// One face at one size, regular and bold: what the preview's texts are drawn in.
struct Fonts {
    Font regular, bold;

    // Both were made.
    explicit operator bool() const { return regular && bold; }
    // The font of a text of this weight; null when that one could not be made.
    HFONT For(preview::Weight weight) const {
        return (weight == preview::Weight::Bold ? bold : regular).get();
    }
};

// face (ASCII) with characters pixels high, in the ANSI character set, neither italic nor
// underlined nor struck through, regular (FW_NORMAL) and bold (FW_BOLD). A font that cannot
// be made is null.
Fonts MakeFonts(std::string_view face, int pixels);

}  // namespace win32
