/*
 * Lays out one help entry: the name is padded out to the text column, then the text is broken at
 * its blanks into lines that continue under that column.
 */
#include "help_text.h"

#include <algorithm>

namespace botinfo {
namespace {

constexpr std::size_t kColumn = 23, kWidth = 86;

// Lines of at most kWidth characters, each after the indent of the column.
std::string Wrapped(std::string_view text) {
    std::string out, line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The + 1 is the blank before the word, so a full line holds 23 + 63 = 86 characters. A
        // longer word stays whole on a line of its own.
        if (!line.empty() && kColumn + line.size() + 1 + word.size() > kWidth) {
            out += line + "\n" + std::string(kColumn, ' ');
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    return out + line + "\n";
}

}  // namespace

std::string HelpEntry(std::string_view left, std::string_view text) {
    std::string out = "  ";
    out += left;
    out.resize(std::max(kColumn, out.size() + 1), ' ');
    return out + Wrapped(text);
}

}  // namespace botinfo
