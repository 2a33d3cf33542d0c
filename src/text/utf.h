// UTF-8 and UTF-16 (the Windows wide text) into each other, with one rule for bad input.
//
// UTF-8 is read as Unicode's table of well-formed byte sequences says. Where the bytes are
// not well formed, each maximal ill-formed subpart (the longest run that starts a
// well-formed sequence but does not finish it, or else one byte) becomes one U+FFFD, and
// reading goes on with the byte after it:
//   valid        a well-formed sequence is its code point ("\xC3\xA9" is U+00E9)
//   overlong     C0 and C1 start nothing, E0 needs A0..BF and F0 needs 90..BF next: each
//                byte of an overlong form is one U+FFFD ("\xC0\xAF" gives two)
//   surrogate    ED needs 80..9F next, so an encoded U+D800..U+DFFF is one U+FFFD a byte
//                ("\xED\xA0\x80" gives three)
//   too high     F5..FF start nothing and F4 needs 80..8F next: above U+10FFFF each byte
//                is one U+FFFD ("\xF4\x90\x80\x80" gives four)
//   truncated    a good start cut short by the end or by a byte that cannot follow is one
//                U+FFFD for all of it; the byte that cut it is read afresh ("\xE2\x82" "A"
//                gives U+FFFD A)
//   stray        a continuation byte 80..BF that starts a character is one U+FFFD
// In UTF-16, a surrogate without its partner is one U+FFFD.
//
// Wide text is UTF-16 in wchar_t units, as Windows holds it. Where wchar_t has 32 bits
// (Linux, where the tests also run) the units are UTF-16 all the same, and Utf8FromWide
// also takes a unit above U+FFFF as that code point (above U+10FFFF it is U+FFFD).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mdlCommon {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// What a text saved as "UTF-8 with BOM" begins with, and UTF-16 with its byte-order mark
// in either byte order.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LittleBom = "\xFF\xFE";
inline constexpr std::string_view kUtf16BigBom = "\xFE\xFF";

// One character read from the front of a UTF-8 text.
struct Utf8Char {
    char32_t codePoint;   // kReplacementCharacter when not valid
    std::size_t length;   // bytes read: 1..4, or 0 for an empty text
    bool valid;           // the bytes are a well-formed sequence
};

// Reads the first character of bytes: a well-formed sequence, or the maximal ill-formed
// subpart there, which stands for one U+FFFD.
Utf8Char DecodeUtf8(std::string_view bytes);

// Appends code point cp as UTF-8; a surrogate or a value above U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Any bytes as valid UTF-8: well-formed sequences as they are, each maximal ill-formed
// subpart as U+FFFD. Valid UTF-8 comes back unchanged.
std::string ValidUtf8(std::string_view bytes);

// UTF-8 to wide text (paths for _wfopen, command lines for CreateProcessW).
std::wstring WideFromUtf8(std::string_view utf8);

// Wide text to UTF-8 (the command line).
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace mdlCommon
