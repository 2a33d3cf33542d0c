#include "text/strip_quotes.h"

namespace mdlCommon {

std::string StripQuotes(const std::string& text) {
    std::size_t first = text.find('"');
    if (first == std::string::npos) return text;
    std::size_t second = text.find('"', first + 1);
    if (second == std::string::npos) return text;
    return text.substr(first + 1, second - first - 1);
}

}  // namespace mdlCommon
