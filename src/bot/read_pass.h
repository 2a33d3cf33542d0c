// The reader's pass, for the two files that build it: bot_reader.cpp, the small pass of the
// viewer and the shell extension and the observed pass of the tools, and bot_reader_fast.cpp,
// the passes built for speed, which only the tools link. The rules of the format are here
// once; only how each pass is built differs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "bot/bot_file.h"
#include "bot/bot_format.h"
#include "bot/keyword_table.h"
#include "bot/read_observer.h"

namespace mdlBot::read_pass {

// Every keyword text is 8 to 16 characters long, so a line begins with one when its first
// 8 and its last 8 characters match: two word compares, overlapping when shorter than 16.
constexpr bool KeywordLengthsFit() {
    for (const KeywordRule& k : kKeywordTable)
        if (k.text.size() < 8 || k.text.size() > 16) return false;
    return true;
}
static_assert(KeywordLengthsFit(), "every keyword text is 8 to 16 characters long");

inline bool BeginsWithKeyword(std::string_view line, std::string_view text) {
    return line.size() >= text.size() && Word(line.data()) == Word(text.data()) &&
           Word(line.data() + text.size() - 8) == Word(text.data() + text.size() - 8);
}

// The letters that follow "wait;" in the keywords, as bits from 'a'. Most wait lines are
// value lines ("wait;impulse ...") and this rejects them at once.
constexpr std::uint32_t KeywordLetters() {
    std::uint32_t letters = 0;
    for (const KeywordRule& k : kKeywordTable) letters |= std::uint32_t{1} << (k.text[kWaitText.size()] - 'a');
    return letters;
}

constexpr bool KeywordLettersLowercase() {
    for (const KeywordRule& k : kKeywordTable)
        if (k.text[kWaitText.size()] < 'a' || k.text[kWaitText.size()] > 'z') return false;
    return true;
}
static_assert(KeywordLettersLowercase(), "every keyword has a small letter after \"wait;\"");

constexpr bool IsKeywordLetter(char c) {
    const unsigned offset = static_cast<unsigned char>(c) - unsigned{'a'};
    return offset < 26 && (KeywordLetters() >> offset & 1) != 0;
}

inline const KeywordRule* MatchKeyword(std::string_view line) {
    const std::size_t letter = kWaitText.size();
    if (line.size() <= letter || !IsKeywordLetter(line[letter])) return nullptr;
    for (const KeywordRule& k : kKeywordTable)
        if (k.text[letter] == line[letter] && BeginsWithKeyword(line, k.text)) return &k;
    return nullptr;
}

// Sets the keyword's flag when its rule says it is set now.
inline void SetFlag(BotRecord& bot, const KeywordRule& k, FlagWhen now) {
    if (k.flagWhen == now) bot.*k.flag = kTrue;
}

// What a value line carries, and in which form: the forms NoValue and TooLong carry no
// number. Two plain fields, not an optional, so that it comes back in a register: built
// piece by piece in memory and read back whole, it stalled the reader on every value line.
struct Decoded {
    ValueForm form;
    std::int16_t number = 0;

    std::optional<std::int16_t> value() const {
        if (form == ValueForm::NoValue || form == ValueForm::TooLong) return std::nullopt;
        return number;
    }
};

// The value of a number text: an optional sign, digits with at most one decimal point, and
// at most one trailing space, rounded half to even on its exact decimal value. Any other
// text is not numeric and carries 32. Works on texts of any length without overflow.
inline Decoded NumberValue(std::string_view text) {
    // Most number texts are a sign or none and at most four digits, whose value always
    // fits: read at once.
    if (const std::size_t signs = !text.empty() && (text[0] == '-' || text[0] == '+');
        text.size() > signs && text.size() - signs <= 4) {
        int value = 0;
        bool digits = true;
        for (std::size_t i = signs; i < text.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
            digits &= digit <= 9;
            value = value * 10 + static_cast<int>(digit);
        }
        if (digits) return {ValueForm::Number, static_cast<std::int16_t>(text[0] == '-' ? -value : value)};
    }
    if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    long magnitude = 0;  // the integer part, as long as it has at most 6 significant digits
    bool huge = false;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        anyDigit = true;
        if (magnitude >= 100000) huge = true;
        else magnitude = magnitude * 10 + (text[i] - '0');
    }
    int firstFraction = 0;       // the first digit after the point
    bool restOfFraction = false; // any non-zero digit after that one
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (std::size_t k = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++k) {
            anyDigit = true;
            if (k == 0) firstFraction = text[i] - '0';
            else if (text[i] != '0') restOfFraction = true;
        }
    }
    if (!anyDigit || i != text.size()) return {ValueForm::NotNumeric, kNotNumericValue};
    if (huge) return {ValueForm::NoValue};

    bool roundUp = firstFraction > 5 ||
                   (firstFraction == 5 && (restOfFraction || magnitude % 2 == 1));
    long value = (magnitude + (roundUp ? 1 : 0)) * (negative ? -1 : 1);
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return {ValueForm::NoValue};
    return {ValueForm::Number, static_cast<std::int16_t>(value)};
}

// What a value line carries; this runs for every value line.
inline Decoded DecodeLine(std::string_view line) {
    // StartsWith on a fixed text is a word compare or two.
    if (StartsWith(line, kRandText)) return {ValueForm::Random, kRandValue};
    if (StartsWith(line, kImpulseZeroText)) return {ValueForm::Zero, 0};
    if (!StartsWith(line, kImpulseText)) return {ValueForm::Other, 0};
    // The rest is the line with its first "wait;impulse " taken out; as the line begins with
    // that text, it is the line from its 14th character on, taken here as a view: no copy on
    // the reader's hot path.
    std::string_view number = line.substr(kImpulseText.size());
    // A number is a few characters long: a byte loop finds its end, where find() would call
    // memchr. Past those few, in a long line, memchr is the faster.
    constexpr std::size_t kFew = 8;
    std::size_t length = 0;
    while (length < number.size() && length < kFew && number[length] != ' ') ++length;
    if (length == kFew) length = std::min(number.find(' ', kFew), number.size());
    if (length < number.size()) number = number.substr(0, length + 1);
    if (number.size() > kMaxNumberText) return {ValueForm::TooLong};
    return NumberValue(number);
}

// The pass exists twice: Told = false with every report compiled out, which the viewer
// runs, and botinfo built for speed (bot_reader_fast.cpp), and Told = true, which tells an
// observer what each line did. It takes its wait lines one by one from Lines: the file itself
// (FileWaitLines), whose lines it passes over with the block test Search (line_scan.h), or
// lines found and decoded ahead (a big file read in pieces, piece_pass.h). Lines gives
//   Next()   the next wait line, or when the file ends first, a line that is none;
//   AtEnd()  after Next, whether the file ends right after that line;
// and what the pass asks of a line comes from KeywordIn and ValueIn, found for each kind of
// line by its own overloads.

inline const KeywordRule* KeywordIn(std::string_view line) { return MatchKeyword(line); }
inline Decoded ValueIn(std::string_view line) { return DecodeLine(line); }

inline LineSeen Seen(const BotFile& file) {
    return {file.lineNumber, CurrentLine(file), file.lineCut, file.editorLine};
}

template <bool Told, class Search = BaselineSearch>
std::string_view WaitLine(BotFile& file, ReadObserver* observer) {
    if constexpr (!Told) {
        // Nobody is told of the lines before the wait line: they go by in bulk.
        return ReadLineBeginningWith<Search>(file, kWaitText) ? CurrentLine(file) : std::string_view{};
    } else {
        std::string_view line;
        while (ReadLine(file)) {
            line = CurrentLine(file);
            if (StartsWith(line, kWaitText)) break;
            observer->PassedOver(Seen(file));
        }
        return line;
    }
}

// The wait lines of the file itself, as NextWaitLine reads them; with Told each line passed
// over is told to the observer, which the pass also tells what it does.
template <bool Told, class Search>
struct FileWaitLines {
    BotFile& file;
    ReadObserver* observer;

    std::string_view Next() { return WaitLine<Told, Search>(file, observer); }
    bool AtEnd() { return mdlBot::AtEnd(file); }
};

// The file ended where a value line of k was looked for; line is what was read last.
template <bool Told, class Lines, class Line>
bool ValueMissing(Lines& lines, const Line& line, const KeywordRule& k) {
    if constexpr (Told) {
        EndReason why = StartsWith(line, kWaitText) ? EndReason::LastLineNotUsed
                                                : EndReason::NoValueLine;
        lines.observer->End({why, Seen(lines.file), SettingOf(k), KeywordOf(line)});
    }
    return false;
}

// One value keyword: reads its value line and stores it. False when the file ended.
template <bool Told, class Lines>
bool ReadSingle(BotRecord& bot, Lines& lines, const KeywordRule& k, std::int16_t& value) {
    SetFlag(bot, k, FlagWhen::AtKeyword);
    const auto line = lines.Next();
    // A value on the file's last line is not used.
    if (lines.AtEnd()) return ValueMissing<Told>(lines, line, k);
    SetFlag(bot, k, FlagWhen::WithValue);
    Decoded decoded = ValueIn(line);
    if (std::optional<std::int16_t> v = decoded.value()) value = *v;
    std::int16_t working = value;
    value = Limited(k, value);  // what a later line without a value goes on with
    bot.*k.field = value;
    if constexpr (Told)
        lines.observer->Value({Seen(lines.file), SettingOf(k), KeywordOf(line), decoded.form,
                               decoded.value(), working, value, ValueUse::Stored});
    return true;
}

// A name or QW skin: codes until one carries 0 or all positions are filled. The line that
// ends the sequence is consumed. False when the file ended.
template <bool Told, class Lines>
bool ReadSequence(BotRecord& bot, Lines& lines, const KeywordRule& k, std::int16_t& value) {
    SetFlag(bot, k, FlagWhen::AtKeyword);
    std::int16_t* codes = k.codes(bot);
    auto line = lines.Next();
    if (lines.AtEnd()) return ValueMissing<Told>(lines, line, k);
    SetFlag(bot, k, FlagWhen::WithValue);
    Decoded decoded = ValueIn(line);
    if (std::optional<std::int16_t> v = decoded.value()) value = *v;
    int count = 0;
    while (value != 0 && count < k.maxCodes) {
        codes[count++] = value;
        if constexpr (Told)
            lines.observer->Value({Seen(lines.file), SettingOf(k), KeywordOf(line), decoded.form,
                                   decoded.value(), value, value, ValueUse::Code, count});
        line = lines.Next();
        if (lines.AtEnd()) return ValueMissing<Told>(lines, line, k);
        decoded = ValueIn(line);
        if (std::optional<std::int16_t> v = decoded.value()) value = *v;
    }
    if constexpr (Told)
        lines.observer->Value({Seen(lines.file), SettingOf(k), KeywordOf(line), decoded.form,
                               decoded.value(), value, value,
                               value == 0 ? ValueUse::EndedSequence : ValueUse::SequenceFull});
    return true;
}

// The record's logic over the wait lines that Lines hands out.
template <bool Told, class Lines>
void Pass(BotRecord& bot, Lines& lines) {
    std::int16_t value = 0;  // survives across keywords: a value line without a value reuses it
    // The first wait line counts even if it is the last.
    auto line = lines.Next();
    for (;;) {
        if (const KeywordRule* k = KeywordIn(line)) {
            if constexpr (Told) lines.observer->Keyword(Seen(lines.file), SettingOf(*k));
            if (k->kind == KeywordKind::End) {
                if constexpr (Told) lines.observer->End({EndReason::AddBot, Seen(lines.file), std::nullopt});
                return;
            }
            bool more = k->kind == KeywordKind::OneValue ? ReadSingle<Told>(bot, lines, *k, value)
                                                         : ReadSequence<Told>(bot, lines, *k, value);
            if (!more) return;
        } else if constexpr (Told) {
            if (StartsWith(line, kWaitText)) lines.observer->Stray(Seen(lines.file), DecodeLine(line).form);
        }
        if (lines.AtEnd()) {
            if constexpr (Told) lines.observer->End({EndReason::EndOfFile, Seen(lines.file), std::nullopt});
            return;
        }
        line = lines.Next();
    }
}

// The pass over the file itself.
template <bool Told, class Search = BaselineSearch>
void Read(BotRecord& bot, BotFile& file, ReadObserver* observer) {
    FileWaitLines<Told, Search> lines{file, observer};
    Pass<Told>(bot, lines);
}

}  // namespace mdlBot::read_pass
