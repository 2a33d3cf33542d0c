// The texts of a bot file's value lines, and the reader's limits, each with why it has its
// value. The keywords and what they mean are in keyword_table.h. The reader and the tools
// take these from here and hold no copy of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "bot/bot_info.h"

namespace mdlBot {

// ---- Line texts -------------------------------------------------------------------------
// Every test on a line compares its beginning with one of these, case-sensitively.

// Only lines that begin with this count, the wait lines; every other line is passed over.
inline constexpr std::string_view kWaitText = "wait;";
// "wait;impulse " (one space) and a number text: the line carries that number.
inline constexpr std::string_view kImpulseText = "wait;impulse ";
// The zero line that ends a name or a QW skin; it carries 0.
inline constexpr std::string_view kImpulseZeroText = "wait;impulse_0";
// A random colour; in any other place, the number it stands for.
inline constexpr std::string_view kRandText = "wait;rand";

// ---- Values -----------------------------------------------------------------------------

// What "wait;rand" carries: the colour index of a random colour.
inline constexpr std::int16_t kRandValue = kRandomColor;
// What "wait;impulse " and a text that is no number carry: 32, the code of a space.
inline constexpr std::int16_t kNotNumericValue = 32;

// ---- Limits -----------------------------------------------------------------------------

// The longest number text that gives a value; a longer one gives none, whatever its digits.
// Text lengths are 16-bit signed counts in the format, and this is the largest of them.
inline constexpr std::size_t kMaxNumberText = std::numeric_limits<std::int16_t>::max();

// Of each line the reader keeps this many characters and passes over the rest, so that its
// memory does not grow with the input. Every reading of a line looks only at its beginning,
// and the longest beginning that matters is a value line's: "wait;impulse ", then one
// character more than the longest number text, which is enough to tell a number text that is
// too long (a number text runs up to and including its first space).
inline constexpr std::size_t kMaxKeptLine = kImpulseText.size() + kMaxNumberText + 1;
static_assert(kMaxKeptLine == 13 + 32768);

// The reader reads the file in chunks of this many bytes. Most lines lie whole in a chunk
// and are handed out from it without a copy, and a read then costs little per line; the
// chunk and the kept line (about 96 KiB together) are all the memory the reader holds,
// whatever the size of the file.
inline constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace mdlBot
