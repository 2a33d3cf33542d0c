// botinfo: what the viewer would show for a bot file, for bot authors and scripts.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/bot_file.h"
#include "bot/bot_reader.h"
#include "check_file.h"
#include "format.h"
#include "glyphs/name_render.h"
#include "kolvane_version.h"
#include "name_png.h"
#include "open_reason.h"
#include "output.h"
#include "preview/layout.h"
#include "preview/thumbnail.h"
#include "replace_file.h"
#include "text/utf.h"
#include "write.h"

namespace {

using botinfo::Print;

constexpr int kExitOk = 0;
constexpr int kExitUnreadable = 1;
constexpr int kExitWarnings = 1;  // --check: a warning, or a file that cannot be opened
constexpr int kExitUsage = 2;
constexpr int kExitCannotWrite = 3;  // the PNG, or standard output
constexpr int kDefaultThumbnailSize = 256;

const char* const kUsage =
    "usage: botinfo [--json] FILE\n"
    "       botinfo --check FILE...\n"
    "       botinfo --render-name OUT.png [--dpi D] [--scale N] FILE\n"
    "       botinfo --render-thumbnail OUT.png [--size N] FILE\n"
    "       botinfo --write OUT.bot [--from FILE] [--force] [SETTING=VALUE]...\n"
    "       botinfo --help | --version\n"
    "\n"
    "Reads a Quorvel bot file as the kolvane viewer does and prints its settings.\n"
    "  FILE                 the bot file; spaces around the path are ignored, as the\n"
    "                       viewer does\n"
    "  --json               one JSON object on one line with the record's stored values\n"
    "  --check              for each FILE, where the viewer reads it otherwise than its\n"
    "                       author probably meant: FILE:LINE: warning: ... (or note:),\n"
    "                       then a summary line\n"
    "  --render-name OUT    instead of printing, write the bot's name as the viewer draws\n"
    "                       it to the PNG file OUT: 240 x 16 pixels at 96 DPI\n"
    "  --dpi D              with --render-name, the strip as the viewer draws it on a\n"
    "                       screen of D DPI (48..960; 96 unless given): 360 x 24 pixels\n"
    "                       at 144, every glyph pixel as 3 x 3\n"
    "  --scale N            with --render-name, every pixel as an N x N block (1..32)\n"
    "  --render-thumbnail OUT\n"
    "                       instead of printing, write the picture Explorer shows for the\n"
    "                       bot file to the PNG file OUT: N x N pixels\n"
    "  --size N             with --render-thumbnail, the picture's edge (1..2560, default\n"
    "                       256)\n"
    "\n"
    "Exit status: 0 read, 1 the file could not be opened (defaults are printed; with\n"
    "--render-name or --render-thumbnail nothing is written), 2 usage (also OUT naming\n"
    "the bot file itself), 3 the PNG or standard output could not be written.\n"
    "With --check: 0 no warnings, 1 a warning or a file that could not be opened, 2 usage,\n"
    "3 standard output could not be written.\n";

int Usage(const char* problem) {
    Print(stderr, std::string("botinfo: ") + problem + "\n" + kUsage);
    return kExitUsage;
}

// Fills BotInfo from the bot file as the viewer's start-up does: reset, FileName, read.
// False, after a message, when the file cannot be opened: the record keeps its defaults.
// The file is opened here once, by the reader's own two steps, so the status tells of the
// very file that was read.
bool LoadBot(const std::string& path) {
    mdlBot::BotRecord& bot = mdlBot::BotInfo;
    mdlBot::ClearBot(bot);
    bot.FileName = path;
    std::unique_ptr<mdlBot::BotFile> file = mdlBot::OpenNamedBotFile(bot.FileName);
    if (!file) {
        Print(stderr, "botinfo: cannot open '" + path + "': " + botinfo::WhyNotOpen(path) + "\n");
        return false;
    }
    // botinfo may be given a file of any size: the pass built for speed.
    mdlBot::ReadBotStreamWith(mdlBot::BestLineSearch(), bot, *file);
    return true;
}

int Show(const std::string& path, bool json) {
    bool read = LoadBot(path);
    const mdlBot::BotRecord& bot = mdlBot::BotInfo;
    std::string out = json ? botinfo::Json(bot) + "\n" : botinfo::Summary(bot);
    Print(stdout, out);
    return read ? kExitOk : kExitUnreadable;
}

// Checks each file in turn; notes alone do not count against a file.
int Check(const std::vector<std::string>& files) {
    int status = kExitOk;
    for (const std::string& path : files) {
        std::vector<check::Finding> findings = botinfo::CheckBotFile(path);
        Print(stdout, check::Report(path, findings));
        if (check::AnyWarning(findings)) status = kExitWarnings;
    }
    return status;
}

// Draws the name strip of the bot file into a PNG: the record is read as Show reads it.
// Nothing is written unless the bot file was read, and never over the bot file itself.
int RenderName(const std::string& path, const std::string& out, int scale, int dpi) {
    if (botinfo::SameFile(out, mdlBot::TrimSpaces(path)))
        return Usage(("'" + out + "' is the bot file itself; give the PNG another name").c_str());
    if (!LoadBot(path)) return kExitUnreadable;
    std::string error;
    if (!botinfo::WriteNamePng(mdlBot::BotInfo, out, scale, dpi, error)) {
        Print(stderr, "botinfo: cannot write '" + out + "': " + error + "\n");
        return kExitCannotWrite;
    }
    return kExitOk;
}

// The thumbnail of the bot file, read as Show reads it, into a PNG; written as the name strip
// is, only once the bot file was read and never over the bot file itself.
int RenderThumbnail(const std::string& path, const std::string& out, int size) {
    if (botinfo::SameFile(out, mdlBot::TrimSpaces(path)))
        return Usage(("'" + out + "' is the bot file itself; give the PNG another name").c_str());
    if (!LoadBot(path)) return kExitUnreadable;
    std::string error;
    if (!botinfo::WriteThumbnailPng(mdlBot::BotInfo, out, size, error)) {
        Print(stderr, "botinfo: cannot write '" + out + "': " + error + "\n");
        return kExitCannotWrite;
    }
    return kExitOk;
}

// A whole number lowest..highest (at most four digits), digits only.
std::optional<int> NumberArgument(const std::string& text, int lowest, int highest) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    const int n = std::stoi(text);
    if (n < lowest || n > highest) return std::nullopt;
    return n;
}

std::string Range(int lowest, int highest) {
    return std::to_string(lowest) + ".." + std::to_string(highest);
}

// A mode has done its work only once what it printed has reached standard output: a full
// disk or a closed pipe is no success.
int Finished(int status) {
    std::string reason;
    if (botinfo::StdoutReached(reason)) return status;
    Print(stderr, "botinfo: cannot write to standard output" + (reason.empty() ? "" : ": " + reason) +
                      "\n");
    return kExitCannotWrite;
}

int Run(const std::vector<std::string>& args) {
    bool help = false;
    bool version = false;
    bool json = false;
    bool check = false;
    std::optional<std::string> renderTo;
    std::optional<std::string> thumbnailTo;
    std::optional<int> scale;
    std::optional<int> dpi;
    std::optional<int> size;
    std::vector<std::string> files;
    std::vector<std::string> seen;  // the options given, each at most once
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
            continue;
        }
        if (std::find(seen.begin(), seen.end(), a) != seen.end())
            return Usage(("'" + a + "' is given more than once").c_str());
        seen.push_back(a);
        if (a == "--write") return botinfo::WriteCommand(args);
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--render-name" || a == "--scale" || a == "--dpi" ||
                   a == "--render-thumbnail" || a == "--size") {
            if (i + 1 == args.size()) return Usage(("'" + a + "' needs a value").c_str());
            const std::string& value = args[++i];
            if (a == "--render-name") {
                renderTo = value;
            } else if (a == "--render-thumbnail") {
                thumbnailTo = value;
            } else if (a == "--size" &&
                       !(size = NumberArgument(value, 1, mdlThumbnail::kMaxThumbnailSize))) {
                return Usage(("--size takes a whole number " +
                              Range(1, mdlThumbnail::kMaxThumbnailSize) + ", not '" + value + "'")
                                 .c_str());
            } else if (a == "--scale" && !(scale = NumberArgument(value, 1, botinfo::kMaxScale))) {
                return Usage(("--scale takes a whole number " + Range(1, botinfo::kMaxScale) +
                              ", not '" + value + "'")
                                 .c_str());
            } else if (a == "--dpi" &&
                       !(dpi = NumberArgument(value, botinfo::kMinDpi, botinfo::kMaxDpi))) {
                return Usage(("--dpi takes a whole number " +
                              Range(botinfo::kMinDpi, botinfo::kMaxDpi) + ", not '" + value + "'")
                                 .c_str());
            }
        } else {
            return Usage(("unknown option '" + a + "'").c_str());
        }
    }
    if (help) {
        Print(stdout, std::string(kUsage) + "\n" + botinfo::WriteHelp());
        return kExitOk;
    }
    if (version) {
        if (args.size() != 1) return Usage("--version goes alone");
        Print(stdout, "botinfo (kolvane) " KOLVANE_VERSION "\n");
        return kExitOk;
    }
    if (check) {
        if (json) return Usage("--check and --json do not go together");
        if (renderTo || scale || dpi)
            return Usage("--check and --render-name do not go together");
        if (thumbnailTo || size)
            return Usage("--check and --render-thumbnail do not go together");
        if (files.empty()) return Usage("give at least one bot file to check");
        return Check(files);
    }
    if (files.size() != 1) return Usage("give exactly one bot file");
    if (scale && !renderTo) return Usage("--scale goes with --render-name");
    if (dpi && !renderTo) return Usage("--dpi goes with --render-name");
    if (size && !thumbnailTo) return Usage("--size goes with --render-thumbnail");
    if (renderTo && thumbnailTo)
        return Usage("--render-name and --render-thumbnail do not go together");
    if (json && renderTo) return Usage("--json and --render-name do not go together");
    if (json && thumbnailTo) return Usage("--json and --render-thumbnail do not go together");
    if (thumbnailTo)
        return RenderThumbnail(files[0], *thumbnailTo, size.value_or(kDefaultThumbnailSize));
    if (renderTo) {
        const int s = scale.value_or(1), d = dpi.value_or(frmMain::kDefaultDpi);
        if (!botinfo::NamePngFits(d, s))
            return Usage(("the strip at " + std::to_string(d) + " DPI and scale " +
                          std::to_string(s) + " would be larger than " +
                          std::to_string(mdlPaint::kMaxImageSide) + " pixels")
                             .c_str());
        return RenderName(files[0], *renderTo, s, d);
    }
    return Show(files[0], json);
}

}  // namespace

#ifdef _WIN32
// The wide command line, so that a file name in any script reaches the reader and the PNG
// writer, which take UTF-8.
int wmain(int argc, wchar_t** argv) {
    botinfo::SetUpOutput();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(mdlCommon::Utf8FromWide(argv[i]));
    return Finished(Run(args));
}
#else
int main(int argc, char** argv) {
    botinfo::SetUpOutput();
    return Finished(Run(std::vector<std::string>(argv + 1, argv + argc)));
}
#endif
