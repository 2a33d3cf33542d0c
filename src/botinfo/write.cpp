#include "write.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "bot/bot_writer.h"
#include "json_record.h"
#include "kolvane_version.h"
#include "output.h"
#include "replace_file.h"
#include "settings.h"
#include "text/utf.h"

namespace botinfo {
namespace {

const char* const kUsageLine =
    "usage: botinfo --write OUT.bot [--from FILE] [--force] [SETTING=VALUE]...\n";

// Whether the input is JSON is told by its first character that is not white space; it is
// looked for in this many bytes at most, which are then handed on to the reader.
constexpr std::size_t kSniffLimit = 64 * 1024;
// A record as botinfo --json prints it is some 300 bytes; more than this is none.
constexpr std::size_t kMaxJson = 1024 * 1024;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

void Say(const std::string& text) {
    Print(stderr, "botinfo: " + text + "\n");
}

int Usage(const std::string& problem) {
    Say(problem);
    Print(stderr, std::string(kUsageLine) + "(botinfo --help lists the settings)\n");
    return kWriteUsage;
}

struct Options {
    std::string out;
    std::optional<std::string> from;
    bool force = false;
    std::vector<std::string> settings;
};

// The options of --write, or the reason they are wrong.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& o) {
    bool haveOut = false, optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            o.settings.push_back(a);
        } else if (a == "--") {
            optionsDone = true;
        } else if (a == "--write" || a == "--from") {
            const bool write = a == "--write";
            if (write ? haveOut : o.from.has_value()) return a + " is given twice";
            if (i + 1 == args.size()) return a + " needs a file name";
            const std::string& value = args[++i];
            // A file whose name begins with "-" is written ./-name; "-" itself is a stream.
            if (value.size() > 1 && value[0] == '-')
                return a + " needs a file name, not the option '" + value + "'";
            if (write) o.out = value, haveOut = true;
            else o.from = value;
        } else if (a == "--force") {
            if (o.force) return "--force is given twice";
            o.force = true;
        } else {
            return "'" + a + "' does not go with --write";
        }
    }
    if (!haveOut) return "--write needs a file name";
    return std::nullopt;
}

// ---- The record to start from ---------------------------------------------------------

// Standard input as a byte source, in binary, so that a CR LF reaches the reader as it is.
struct StdinSource : mdlBot::ByteSource {
    StdinSource() {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    }
    std::size_t Read(char* buf, std::size_t size) override { return std::fread(buf, 1, size, stdin); }
};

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
    // Reads ahead up to the first character that is not white space: true when it begins
    // a JSON object or array (an array is then refused as no record).
    bool IsJson() {
        char piece[4096];
        for (;;) {
            std::string_view text = ahead;
            if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
            const std::size_t first = text.find_first_not_of(" \t\r\n");
            if (first != std::string_view::npos) return text[first] == '{' || text[first] == '[';
            if (ahead.size() >= kSniffLimit) return false;
            const std::size_t n = source->Read(piece, std::min(sizeof piece, kSniffLimit - ahead.size()));
            if (n == 0) return false;
            ahead.append(piece, n);
        }
    }
    std::unique_ptr<mdlBot::ByteSource> source;
    std::string ahead;
    std::size_t given = 0;
};

struct Loaded {
    int status = kWriteOk;
    std::string problem;
};

// Fills bot from FILE as --from reads it.
Loaded LoadFrom(const std::string& path, mdlBot::BotRecord& bot) {
    std::unique_ptr<mdlBot::ByteSource> source;
    if (path == "-") {
        source = std::make_unique<StdinSource>();
    } else {
        // Opened by the reader's own rules (spaces around the path trimmed, only a plain
        // file), and read from the source it opened.
        std::unique_ptr<mdlBot::BotFile> opened = mdlBot::OpenNamedBotFile(path);
        if (!opened) return {kWriteCannotRead, "cannot open '" + path + "'"};
        source = std::move(opened->source);
    }
    auto ahead = std::make_unique<ReadAhead>(std::move(source));
    const std::string name = path == "-" ? "standard input" : "'" + path + "'";
    if (!ahead->IsJson()) {
        mdlBot::BotFile file(std::move(ahead));
        mdlBot::ReadBotStreamWith(mdlBot::BestLineSearch(), bot, file);
        return {};
    }
    std::string text;
    char piece[4096];
    while (text.size() <= kMaxJson) {
        const std::size_t n = ahead->Read(piece, sizeof piece);
        if (n == 0) break;
        text.append(piece, n);
    }
    if (text.size() > kMaxJson)
        return {kWriteUsage, name + " holds more than " + std::to_string(kMaxJson / 1024) +
                                 " KiB of JSON: that is no record as botinfo --json prints it"};
    if (std::optional<std::string> why = ApplyJson(bot, text)) return {kWriteUsage, name + ": " + *why};
    return {};
}

// ---- Writing --------------------------------------------------------------------------


int WriteOut(const std::string& out, const std::string& text) {
    if (out == "-") {
        Print(stdout, text);
        std::string reason;
        if (!StdoutReached(reason)) {
            Say("cannot write the bot file to standard output");
            return kWriteCannotWrite;
        }
        return kWriteOk;
    }
    if (std::optional<std::string> why = ReplaceFile(out, text)) {
        Say("cannot write '" + out + "': " + *why);
        return kWriteCannotWrite;
    }
    return kWriteOk;
}

}  // namespace

std::string WriteHelp() {
    return "Writing a bot file:\n"
           "  botinfo --write OUT.bot [--from FILE] [--force] [SETTING=VALUE]...\n"
           "  --write OUT          write the bot file the settings describe to OUT (\"-\":\n"
           "                       standard output); the viewer reads exactly those settings\n"
           "                       from it\n"
           "  --from FILE          start from what FILE gives, a bot file or a JSON object as\n"
           "                       --json prints it (\"-\": standard input), instead of from\n"
           "                       nothing set\n"
           "  --force              replace OUT when it exists (the --from FILE too); the new\n"
           "                       file is written beside it and takes its place when whole\n"
           "Exit status: 0 written, 1 the --from FILE could not be opened, 2 usage, a wrong\n"
           "setting or JSON, or settings no bot file can hold (nothing is written), 3 OUT could\n"
           "not be written.\n"
           "\n" +
           SettingsHelp();
}

int WriteCommand(const std::vector<std::string>& args) {
    Options o;
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::find(args.begin(), optionsEnd, "--help") != optionsEnd ||
        std::find(args.begin(), optionsEnd, "-h") != optionsEnd) {
        Print(stdout, WriteHelp());
        return kWriteOk;
    }
    if (std::optional<std::string> why = ParseOptions(args, o)) return Usage(*why);
    // Every setting is tried on a record of its own first: a wrong one stops the command
    // before any input is read. Each sets its field whatever it held, so this is exact.
    for (const std::string& s : o.settings) {
        mdlBot::BotRecord scratch;
        if (std::optional<std::string> why = ApplySetting(scratch, s)) return Usage(why.value());
    }
    const Found atOut = o.out == "-" ? Found::Nothing : WhatIsAt(o.out);
    if (atOut != Found::Nothing) {
        if (atOut == Found::Folder) {
            Say("cannot write '" + o.out + "': it is a folder");
            return kWriteCannotWrite;
        }
        if (!o.force) {
            const bool isFrom = o.from && *o.from != "-" && SameFile(o.out, mdlBot::TrimSpaces(*o.from));
            Say("'" + o.out + "' " + (isFrom ? "is the --from file" : "exists") +
                "; give --force to replace it");
            return kWriteUsage;
        }
    }

    mdlBot::BotRecord bot;
    if (o.from) {
        Loaded loaded = LoadFrom(*o.from, bot);
        if (loaded.status != kWriteOk) {
            Say(loaded.problem);
            return loaded.status;
        }
    }
    for (const std::string& s : o.settings) ApplySetting(bot, s);
    if (std::optional<std::string> why = mdlBot::WhyNoFileGives(bot)) {
        Say("no bot file gives this record, so none is written: " + *why);
        return kWriteUsage;
    }
    return WriteOut(o.out, mdlBot::BotFileText(bot, "made by botinfo --write, kolvane " KOLVANE_VERSION));
}

}  // namespace botinfo
