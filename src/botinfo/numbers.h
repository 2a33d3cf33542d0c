// Whole numbers as botinfo reads them from its options and settings, all by one rule.
#pragma once

#include <optional>
#include <string_view>

namespace botinfo {

// A whole number written as decimal digits, with a minus sign before them for one below
// zero, and nothing else: no blank, no "+", no fraction. Leading zeros are taken ("007" is
// 7). Nothing when text is not such a number or it lies outside lowest..highest.
std::optional<long> WholeNumber(std::string_view text, long lowest, long highest);

}  // namespace botinfo
