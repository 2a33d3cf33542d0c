// What the fuzz targets share: a check that stops the run with the rule that broke, and a
// short way for a small input to stand for a long text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (0)

// The input with each 0xFF, count byte, character triple replaced by that character
// repeated count × 256 times, up to 68 KiB in all (the run that reaches it is cut short):
// this reaches the reader's limits (a number text of 32,767 characters, a kept line, a
// read chunk of 64 KiB) from small inputs, and no further: every byte beyond them only
// makes each pass over a long text slower. A carriage return is not repeated: long lines are what
// matters, and thousands of empty lines would only slow the fuzzer down. The text is made
// in one block of under 128 KiB, which AddressSanitizer hands out without mapping memory.
// Into text, which keeps its room: for a caller that expands every input.
inline void ExpandInto(std::string_view input, std::string& text) {
    constexpr std::size_t kMaxExpanded = 68 * 1024;
    if (input.find('\xFF') == std::string_view::npos) {
        text.assign(input);
        return;
    }
    text.clear();
    text.reserve(kMaxExpanded + input.size());
    for (;;) {
        std::size_t mark = input.find('\xFF');
        if (mark == std::string_view::npos || mark + 2 >= input.size() || text.size() >= kMaxExpanded) {
            text += input;
            return;
        }
        text += input.substr(0, mark);
        char c = input[mark + 2];
        std::size_t run = c == '\r' ? 1 : static_cast<unsigned char>(input[mark + 1]) * std::size_t{256};
        text.append(std::min(run, kMaxExpanded - std::min(kMaxExpanded, text.size())), c);
        input.remove_prefix(mark + 3);
    }
}

inline std::string Expand(std::string_view input) {
    std::string text;
    ExpandInto(input, text);
    return text;
}
