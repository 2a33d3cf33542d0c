#include "win32/font.h"

#include "win32/text.h"

namespace win32 {
namespace {

Font MakeFont(const std::wstring& face, int pixels, int weight) {
    // A negative height asks for the character's height, without the internal leading.
    return Font(CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

}  // namespace

Fonts MakeFonts(std::string_view face, int pixels) {
    const std::wstring wide = WideFromAnsi(face);
    return {MakeFont(wide, pixels, FW_NORMAL), MakeFont(wide, pixels, FW_BOLD)};
}

}  // namespace win32
