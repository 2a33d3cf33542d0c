// The fonts of our controls, which delete themselves.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <type_traits>

namespace win32 {

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteGdiObject>;

// face (ASCII) with characters pixels high, of weight (FW_NORMAL, FW_BOLD), in the ANSI
// character set, neither italic nor underlined nor struck through. Null when it cannot be
// made.
Font MakeFont(std::string_view face, int pixels, int weight);

}  // namespace win32
