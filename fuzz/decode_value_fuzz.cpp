// DecodeValue against a slow version of the value-line rule that works on the decimal
// digits as text, so that it is exact for number texts of any length.
//
// The input is the value line, in the short form of Expand (fuzz_check.h) for long runs
// of one character.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot_reader.h"
#include "fuzz_check.h"

namespace {

bool Starts(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// Digits without their leading zeros ("" for zero).
std::string Significant(const std::string& digits) {
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "" : digits.substr(first);
}

// Adds one to a string of decimal digits.
std::string PlusOne(std::string digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

// a <= b for digit strings without leading zeros.
bool AtMost(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

std::optional<std::int16_t> SlowDecodeValue(const std::string& line) {
    if (Starts(line, "wait;rand")) return 14;
    if (Starts(line, "wait;impulse_0")) return 0;
    if (!Starts(line, "wait;impulse ")) return 0;
    std::string rest = line.substr(13);
    std::size_t space = rest.find(' ');
    std::string number = space == std::string::npos ? rest : rest.substr(0, space + 1);
    if (number.size() > 32767) return std::nullopt;

    // Numeric: a sign or not, digits with at most one point and at least one digit, then
    // one space or not.
    std::string body = number;
    if (!body.empty() && body.back() == ' ') body.pop_back();
    bool negative = false;
    std::size_t i = 0;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        i = 1;
    }
    std::string whole, fraction;
    bool point = false;
    for (; i < body.size(); ++i) {
        char c = body[i];
        if (c >= '0' && c <= '9') (point ? fraction : whole) += c;
        else if (c == '.' && !point) point = true;
        else return 32;
    }
    if (whole.empty() && fraction.empty()) return 32;

    // Round half to even on the exact decimal value.
    std::string magnitude = Significant(whole);
    bool up = false;
    if (!fraction.empty()) {
        bool beyondHalf = Significant(fraction.substr(1)) != "";
        if (fraction[0] > '5' || (fraction[0] == '5' && beyondHalf)) up = true;
        else if (fraction[0] == '5') up = !magnitude.empty() && (magnitude.back() - '0') % 2 == 1;
    }
    if (up) magnitude = PlusOne(magnitude);
    if (!AtMost(magnitude, negative ? "32768" : "32767")) return std::nullopt;
    int value = magnitude.empty() ? 0 : std::stoi(magnitude);
    return static_cast<std::int16_t>(negative ? -value : value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line = Expand({reinterpret_cast<const char*>(data), size});
    const std::optional<std::int16_t> value = mdlBot::DecodeValue(line);
    FUZZ_CHECK(value == SlowDecodeValue(line));
    // The reader keeps only the beginning of a long line; that beginning must decide.
    FUZZ_CHECK(mdlBot::DecodeValue(std::string_view(line).substr(0, mdlBot::kMaxKeptLine)) == value);
    return 0;
}
