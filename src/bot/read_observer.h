// What one pass of the bot file reader does, told as it happens, for tools that explain a
// bot file to its author. The reader works the same with or without an observer; the
// observer only listens.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "bot/keyword_table.h"

namespace mdlBot {

// How a value line carries its number.
enum class ValueForm {
    Number,      // "wait;impulse " and a number that fits in 16 bits
    NotNumeric,  // "wait;impulse " and a text that is no number: 32
    NoValue,     // "wait;impulse " and a number that does not fit in 16 bits: no value
    TooLong,     // "wait;impulse " and a number text longer than kMaxNumberText: no value
    Zero,        // "wait;impulse_0": 0
    Random,      // "wait;rand": 14
    Other,       // any other wait line, a keyword line included: 0
};

// One line of the file. The text is the kept beginning of the line (cut says whether more
// followed); it is valid only during the call that hands it over.
struct LineSeen {
    long long number = 0;  // 1 for the file's first line; 0 when no line was read
    std::string_view text;
    bool cut = false;
    // The line an editor shows its beginning on, where a line feed alone ends a line too;
    // number itself unless the file counts line feeds (CountLineFeeds).
    long long editorLine = 0;
};

// What became of a value line.
enum class ValueUse {
    Stored,         // a one-value keyword: stored in its field
    Code,           // a name or QW skin: stored as code number `code`
    EndedSequence,  // the name or QW skin ends here: the value is 0; consumed, not stored
    SequenceFull,   // read after the last code that fits: consumed, not stored
};

struct ValueSeen {
    LineSeen line;
    Setting setting;                      // the keyword this value belongs to
    std::optional<Setting> lineKeyword;   // the keyword the value line itself begins with
    ValueForm form;
    std::optional<std::int16_t> decoded;  // what the line carries
    std::int16_t working;                 // what the reader went on with (the last value when none)
    std::int16_t stored;                  // after the keyword's limit rule; as working for codes
    ValueUse use;
    int code = 0;                         // the code number, 1.., for ValueUse::Code
};

enum class EndReason {
    AddBot,           // "wait;addbot" where a keyword was expected; nothing after it is read
    EndOfFile,        // the file ended where a keyword was expected
    LastLineNotUsed,  // a value line is the file's last line and is not used
    NoValueLine,      // the file ended before a value line of the keyword came
    CouldNotOpen,     // nothing was read
};

struct EndSeen {
    EndReason reason;
    LineSeen line;                   // the last line read (the "wait;addbot" line, the unused line)
    std::optional<Setting> setting;  // the keyword whose value was looked for, if one was
    std::optional<Setting> lineKeyword = std::nullopt;  // LastLineNotUsed: the keyword that line begins with
};

// Every call reports one event; line numbers never go down. End comes last, exactly once.
struct ReadObserver {
    virtual ~ReadObserver() = default;
    // A line that is not a wait line, read on the way to the next wait line.
    virtual void PassedOver(const LineSeen&) {}
    // A keyword line where a keyword was expected.
    virtual void Keyword(const LineSeen&, Setting) {}
    // A wait line where a keyword was expected that is none; passed over.
    virtual void Stray(const LineSeen&, ValueForm) {}
    virtual void Value(const ValueSeen&) {}
    virtual void End(const EndSeen&) {}
};

}  // namespace mdlBot
