#include "numbers.h"

#include <charconv>

namespace botinfo {

std::optional<long> WholeNumber(std::string_view text, long lowest, long highest) {
    const bool negative = text.starts_with('-');
    const std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != digits.npos) return std::nullopt;
    long long value = 0;
    // from_chars says when the digits are too many for any long long: out of range too.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < lowest || value > highest) return std::nullopt;
    return static_cast<long>(value);
}

}  // namespace botinfo
