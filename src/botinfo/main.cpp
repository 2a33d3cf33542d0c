// botinfo: what the viewer would show for bot files, for bot authors and scripts.
#include <memory>
#include <string>
#include <vector>

#include "bot/bot_reader.h"
#include "check_file.h"
#include "exit_status.h"
#include "format.h"
#include "kolvane_version.h"
#include "messages.h"
#include "name_list.h"
#include "open_reason.h"
#include "options.h"
#include "output.h"
#include "pictures.h"
#include "replace_file.h"
#include "text/utf.h"
#include "write.h"

namespace {

using namespace botinfo;

// Reads bot files one after another on the same buffers, as the viewer reads one.
class Reader {
public:
    Reader() : file_(mdlBot::BotFileFromText({})) {}

    // Fills bot from the bot file path names as the viewer's start-up does: reset,
    // FileName, read. False, after a message, when it cannot be opened or read to its end:
    // the record then keeps its defaults, as a part of a file is not the file.
    bool Load(const std::string& path, mdlBot::BotRecord& bot) {
        mdlBot::ClearBot(bot);
        bot.FileName = path;
        std::string problem;
        std::unique_ptr<mdlBot::ByteSource> source = OpenBot(path, problem);
        if (!source) {
            Say(problem);
            return false;
        }
        mdlBot::RestartBotFile(*file_, std::move(source));
        // botinfo may be given a file of any size: the pass built for speed.
        mdlBot::ReadBotStreamFast(bot, *file_);
        const int error = mdlBot::ReadError(*file_);
        mdlBot::RestartBotFile(*file_, std::make_unique<mdlBot::TextSource>(std::string_view{}));
        if (error == 0) return true;
        Say("cannot read " + Shown(path) + ": " + ReasonText(error));
        mdlBot::ClearBot(bot);
        bot.FileName = path;
        return false;
    }

private:
    mdlBot::BotFilePtr file_;
};

// Each FILE, then each name of the list, in turn; false when the list could not be read.
template <class Each>
bool ForEachFile(const Command& c, Each each) {
    for (const std::string& path : c.operands) each(path);
    if (!c.filesFrom) return true;
    std::unique_ptr<mdlBot::ByteSource> source = OpenList(*c.filesFrom);
    if (!source) {
        Say("cannot open the list " + Shown(*c.filesFrom) + ": " + WhyNotOpenPath(*c.filesFrom));
        return false;
    }
    NameList names(std::move(source), c.nulSeparated);
    bool tooLong = false;
    bool whole = true;
    while (std::optional<std::string> name = names.Next(tooLong)) {
        if (tooLong) {
            Say("a name in the list " + Shown(*c.filesFrom) + " is longer than " +
                std::to_string(kMaxListedName) + " bytes, so it is passed over");
            whole = false;
            continue;
        }
        each(*name);
    }
    if (names.Error()) {
        Say("cannot read the list " + Shown(*c.filesFrom) + ": " + ReasonText(names.Error()));
        return false;
    }
    return whole;
}

// The summary or the JSON line of each file; a file that cannot be read gives its defaults.
int Show(const Command& c) {
    Reader reader;
    mdlBot::BotRecord bot;
    bool allRead = true, first = true;
    const bool listed = ForEachFile(c, [&](const std::string& path) {
        allRead = reader.Load(path, bot) && allRead;
        if (c.mode == Mode::Json) {
            Print(stdout, Json(bot) + "\n");
        } else {
            // The blocks of several files one empty line apart.
            if (!first) Print(stdout, "\n");
            Print(stdout, Summary(bot));
        }
        first = false;
    });
    return allRead && listed ? kExitOk : kExitUnreadable;
}

// Checks each file in turn; notes alone do not count against a file.
int Check(const Command& c) {
    bool clean = true;
    const bool listed = ForEachFile(c, [&](const std::string& path) {
        const std::vector<check::Finding> findings = CheckBotFile(path);
        Print(stdout, check::Report(path, findings));
        if (check::AnyWarning(findings)) clean = false;
    });
    return clean && listed ? kExitOk : kExitUnreadable;
}

// The name strip or the thumbnail of the bot file as a PNG. Nothing is written unless the
// bot file was read, never over the bot file itself, and over an existing file only when
// it is a picture or with --force.
int Render(const Command& c) {
    const std::string& path = c.operands[0];
    const Replacing rules{.force = c.force, .pngOnly = true};
    if (c.out != "-") {
        if (path != "-" && SameFile(c.out, mdlBot::TrimSpaces(path))) {
            Print(stderr, UsageErrorText(Quoted(c.out) + " is the bot file itself; give the PNG another name"));
            return kExitUsage;
        }
        if (std::optional<std::string> why = WhyNotReplace(c.out, rules)) {
            Say(Quoted(c.out) + " " + *why);
            return kExitUsage;
        }
    }
    mdlBot::BotRecord bot;
    if (!Reader().Load(path, bot)) return kExitUnreadable;
    std::string error;
    const PictureOf picture{.thumbnail = c.mode == Mode::RenderThumbnail, .dpi = c.dpi, .scale = c.scale,
                            .size = c.size};
    std::optional<std::string> png = PicturePng(bot, picture, error);
    if (!png) {
        Say("cannot write " + Quoted(c.out) + ": " + error);
        return kExitCannotWrite;
    }
    if (c.out == "-") {
        PrintBytes(*png);
        return kExitOk;
    }
    return ReplacedStatus(c.out, ReplaceFile(c.out, *png, rules));
}

int Run(const std::vector<std::string>& args) {
    const ParsedCommand parsed = ParseCommandLine(args);
    if (!parsed.command) {
        Print(stderr, UsageErrorText(parsed.problem));
        return kExitUsage;
    }
    const Command& c = *parsed.command;
    switch (c.mode) {
        case Mode::Help:
            Print(stdout, HelpText());
            return kExitOk;
        case Mode::Version:
            Print(stdout, "botinfo (kolvane) " KOLVANE_VERSION "\n");
            return kExitOk;
        case Mode::Write:
            return WriteCommand(c);
        case Mode::RenderName:
        case Mode::RenderThumbnail:
            return Render(c);
        case Mode::Check:
            return Check(c);
        case Mode::Summary:
        case Mode::Json:
            return Show(c);
    }
    return kExitUsage;
}

// A mode has done its work only once what it printed has reached standard output: a full
// disk or a closed pipe is no success. A mode that ends in kExitCannotWrite has already
// said what it could not write (--write - names the bot file), so it is not said again.
int Finished(int status) {
    std::string reason;
    if (StdoutReached(reason)) return status;
    if (status != kExitCannotWrite) Say("cannot write to standard output" + (reason.empty() ? "" : ": " + reason));
    return kExitCannotWrite;
}

}  // namespace

#ifdef _WIN32
// The wide command line, so that a file name in any script reaches the reader and the PNG
// writer, which take UTF-8.
int wmain(int argc, wchar_t** argv) {
    SetUpOutput();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(mdlCommon::Utf8FromWide(argv[i]));
    return Finished(Run(args));
}
#else
int main(int argc, char** argv) {
    SetUpOutput();
    return Finished(Run(std::vector<std::string>(argv + 1, argv + argc)));
}
#endif
