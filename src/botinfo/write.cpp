#include "write.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "bot/bot_reader.h"
#include "bot/bot_writer.h"
#include "exit_status.h"
#include "json_record.h"
#include "kolvane_version.h"
#include "messages.h"
#include "open_reason.h"
#include "output.h"
#include "replace_file.h"
#include "settings.h"
#include "text/utf.h"

namespace botinfo {
namespace {

// Whether the input is JSON is told by its first character that is not white space. White
// space is looked through however long it runs; of a run longer than this only its end is
// kept, which is all the reader needs of it: such lines are no wait lines, and whether the
// text after them begins a line is told by the two bytes before it.
constexpr std::size_t kSniffLimit = 64 * 1024;
// A record as botinfo --json prints it is some 300 bytes; more than this is none.
constexpr std::size_t kMaxJson = 1024 * 1024;

// The white space of JSON, and what a person may take for it before a "{": a vertical tab,
// a form feed, a no-break space (UTF-8 C2 A0, or A0 alone). Those are looked through, so
// that the JSON parser names them rather than the input reading as a bot that sets nothing.
std::size_t WhiteSpaceAt(std::string_view text) {
    if (text.empty()) return 0;
    if (std::string_view(" \t\r\n\v\f\xA0", 7).find(text[0]) != std::string_view::npos) return 1;
    return text.starts_with("\xC2\xA0") ? 2 : 0;
}

std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring wide;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        wide += static_cast<wchar_t>(bigEndian ? a << 8 | b : b << 8 | a);
    }
    return mdlCommon::Utf8FromWide(wide);
}

// The bytes read ahead to tell JSON from a bot file, then the rest of the source.
struct ReadAhead : mdlBot::ByteSource {
    explicit ReadAhead(std::unique_ptr<mdlBot::ByteSource> s) : source(std::move(s)) {}
    std::size_t Read(char* buf, std::size_t size) override {
        if (given < ahead.size()) {
            const std::size_t n = std::min(size, ahead.size() - given);
            std::memcpy(buf, ahead.data() + given, n);
            given += n;
            return n;
        }
        return source->Read(buf, size);
    }
    int Error() const override { return source->Error(); }

    // Reads up to max more bytes; false at the end of the input.
    bool More(std::size_t max) {
        char piece[4096];
        const std::size_t n = source->Read(piece, std::min(sizeof piece, max));
        ahead.append(piece, n);
        return n > 0;
    }

    // Reads ahead up to the first character that is not white space: true when it begins
    // a JSON object or array (an array is then refused as no record).
    bool IsJson() {
        if (Utf16()) return Utf16IsJson();
        while (ahead.size() < mdlCommon::kUtf8Bom.size() && More(kSniffLimit)) {
        }
        const std::size_t head = ahead.starts_with(mdlCommon::kUtf8Bom) ? mdlCommon::kUtf8Bom.size() : 0;
        std::size_t at = head;
        for (;;) {
            while (std::size_t n = WhiteSpaceAt(std::string_view(ahead).substr(at))) at += n;
            // A no-break space may be cut between two reads.
            if (at + 1 < ahead.size() || (at < ahead.size() && ahead[at] != '\xC2'))
                return ahead[at] == '{' || ahead[at] == '[';
            if (at > head + kSniffLimit) {
                const std::size_t kept = std::min<std::size_t>(2, at - head);
                ahead.erase(head, at - head - kept);
                at = head + kept;
            }
            if (!More(kSniffLimit)) return at < ahead.size() && (ahead[at] == '{' || ahead[at] == '[');
        }
    }

    bool Utf16() {
        while (ahead.size() < mdlCommon::kUtf16LittleBom.size() && More(kSniffLimit)) {
        }
        return ahead.starts_with(mdlCommon::kUtf16LittleBom) || ahead.starts_with(mdlCommon::kUtf16BigBom);
    }
    bool BigEndian() const { return ahead.starts_with(mdlCommon::kUtf16BigBom); }

    // UTF-16 is looked at within the most JSON there may be: the text is then at hand.
    bool Utf16IsJson() {
        while (ahead.size() <= kMaxJson && More(kMaxJson + 1 - ahead.size())) {
        }
        const std::string text = Utf8FromUtf16(std::string_view(ahead).substr(2), BigEndian());
        std::size_t at = 0;
        while (std::size_t n = WhiteSpaceAt(std::string_view(text).substr(at))) at += n;
        return at < text.size() && (text[at] == '{' || text[at] == '[');
    }

    std::unique_ptr<mdlBot::ByteSource> source;
    std::string ahead;
    std::size_t given = 0;
};

struct Loaded {
    int status = kExitOk;
    std::string problem;
};

// The JSON of the input: all of it, as UTF-8.
Loaded ReadJson(ReadAhead& input, const std::string& name, std::string& text) {
    char piece[4096];
    while (text.size() <= kMaxJson) {
        const std::size_t n = input.Read(piece, sizeof piece);
        if (n == 0) break;
        text.append(piece, n);
    }
    if (input.Error()) return {kExitUnreadable, "cannot read " + name + ": " + ReasonText(input.Error())};
    if (text.size() > kMaxJson)
        return {kExitUsage, name + " holds more than " + std::to_string(kMaxJson / 1024) +
                                " KiB of JSON: that is no record as botinfo --json prints it"};
    if (input.Utf16()) text = Utf8FromUtf16(std::string_view(text).substr(2), input.BigEndian());
    return {};
}

// Fills bot from FILE as --from reads it.
Loaded LoadFrom(const std::string& path, FromKind kind, mdlBot::BotRecord& bot) {
    const std::string name = Shown(path);
    std::string problem;
    std::unique_ptr<mdlBot::ByteSource> source = OpenBot(path, problem);
    if (!source) return {kExitUnreadable, problem};
    auto ahead = std::make_unique<ReadAhead>(std::move(source));
    const bool json = kind == FromKind::Json || (kind == FromKind::Either && ahead->IsJson());
    if (ahead->Error()) return {kExitUnreadable, "cannot read " + name + ": " + ReasonText(ahead->Error())};
    if (!json) {
        mdlBot::BotFilePtr file = mdlBot::BotFileOver(std::move(ahead));
        mdlBot::ReadBotStreamFast(bot, *file);
        if (const int error = mdlBot::ReadError(*file))
            return {kExitUnreadable, "cannot read " + name + ": " + ReasonText(error)};
        return {};
    }
    std::string text;
    if (Loaded read = ReadJson(*ahead, name, text); read.status != kExitOk) return read;
    if (std::optional<std::string> why = ApplyJson(bot, text)) return {kExitUsage, name + ": " + *why};
    return {};
}

int WriteOut(const std::string& out, const std::string& text, bool force) {
    if (out == "-") {
        PrintBytes(text);
        std::string reason;
        if (!StdoutReached(reason)) {
            Say("cannot write the bot file to standard output" + (reason.empty() ? "" : ": " + reason));
            return kExitCannotWrite;
        }
        return kExitOk;
    }
    return ReplacedStatus(out, ReplaceFile(out, text, {.force = force}));
}

}  // namespace

int WriteCommand(const Command& c) {
    // Every setting is tried on a record of its own first: a wrong one stops the command
    // before any input is read. Each sets its field whatever it held, so this is exact.
    for (const std::string& s : c.operands) {
        mdlBot::BotRecord scratch;
        if (std::optional<std::string> why = ApplySetting(scratch, s)) {
            Print(stderr, UsageErrorText(*why));
            return kExitUsage;
        }
    }
    if (c.out != "-") {
        if (std::optional<std::string> why = WhyNotReplace(c.out, {.force = c.force})) {
            const bool isFrom = !c.force && c.from && *c.from != "-" && SameFile(c.out, mdlBot::TrimSpaces(*c.from));
            Say(Quoted(c.out) + " " + (isFrom ? "is the --from file (use --force to replace it)" : *why));
            return kExitUsage;
        }
    }

    mdlBot::BotRecord bot;
    if (c.from) {
        Loaded loaded = LoadFrom(*c.from, c.fromKind, bot);
        if (loaded.status != kExitOk) {
            Say(loaded.problem);
            return loaded.status;
        }
    }
    for (const std::string& s : c.operands) ApplySetting(bot, s);
    if (std::optional<std::string> why = mdlBot::WhyNoFileGives(bot)) {
        Say("no bot file gives this record, so none is written: " + *why);
        return kExitUsage;
    }
    return WriteOut(c.out, mdlBot::BotFileText(bot, kWriteMadeBy), c.force);
}

}  // namespace botinfo
