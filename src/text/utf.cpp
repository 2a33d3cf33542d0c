#include "text/utf.h"

namespace mdlCommon {
namespace {

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void AppendWide(std::wstring& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<wchar_t>(cp);
        return;
    }
    cp -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (cp >> 10));
    out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view bytes) {
    constexpr Utf8Char kIllFormedByte{kReplacementCharacter, 1, false};
    if (bytes.empty()) return {kReplacementCharacter, 0, false};
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {lead, 1, true};

    // The bytes that follow the lead, and the range the first of them must lie in: the
    // narrower ranges after E0, ED, F0 and F4 shut out overlong forms, surrogates and
    // code points above U+10FFFF.
    std::size_t follow = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kIllFormedByte;
    }
    for (std::size_t i = 1; i <= follow; ++i) {
        if (i == bytes.size()) return {kReplacementCharacter, i, false};
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < low || b > high) return {kReplacementCharacter, i, false};
        cp = (cp << 6) | (b & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {cp, follow + 1, true};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (IsHighSurrogate(cp) || IsLowSurrogate(cp) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Utf8Char c = DecodeUtf8(bytes);
        if (c.valid) out.append(bytes.substr(0, c.length));
        else AppendUtf8(out, kReplacementCharacter);
        bytes.remove_prefix(c.length);
    }
    return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Char c = DecodeUtf8(utf8);
        AppendWide(out, c.codePoint);
        utf8.remove_prefix(c.length);
    }
    return out;
}

std::string Utf8FromWide(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t u = static_cast<char32_t>(wide[i]);
        if (IsHighSurrogate(u) && i + 1 < wide.size() &&
            IsLowSurrogate(static_cast<char32_t>(wide[i + 1]))) {
            const char32_t low = static_cast<char32_t>(wide[++i]);
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        } else {
            // A lone surrogate, and a 32-bit unit above U+10FFFF, become U+FFFD there.
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace mdlCommon
