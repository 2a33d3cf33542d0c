// StripQuotes and TrimSpaces, the path's way from the command line to the file, against
// slow character-by-character versions of their rules.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bot/bot_reader.h"
#include "fuzz_check.h"
#include "text/strip_quotes.h"

namespace {

// Positions count from 1, 0 meaning not found, as the rule is stated.
std::string SlowStripQuotes(const std::string& text) {
    std::size_t first = 0, second = 0;
    for (std::size_t pos = 1; pos <= text.size(); ++pos) {
        if (text[pos - 1] != '"') continue;
        if (first == 0) {
            first = pos;
        } else {
            second = pos;
            break;
        }
    }
    if (first == 0 || second == 0) return text;
    std::string between;
    for (std::size_t pos = first + 1; pos < second; ++pos) between += text[pos - 1];
    return between;
}

std::string SlowTrimSpaces(std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = mdlCommon::StripQuotes(text);
    FUZZ_CHECK(path == SlowStripQuotes(text));
    FUZZ_CHECK(mdlBot::TrimSpaces(text) == SlowTrimSpaces(text));
    FUZZ_CHECK(mdlBot::TrimSpaces(path) == SlowTrimSpaces(path));
    return 0;
}
