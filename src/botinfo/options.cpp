/*
 * Turns the command line into a Command, or into the words for what is wrong with it, and writes
 * the usage and help texts. Parsing and help share the table kOptions: its rows say how a value is
 * checked and which modes an option goes with, and the help prints them in order. ParseCommandLine
 * first notes in Given what is there, then settles the mode, then tests the options against it,
 * and only then fills the Command, which CheckOperands judges as a whole.
 */
#include "options.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "check/check_words.h"
#include "help_text.h"
#include "messages.h"
#include "numbers.h"
#include "pictures.h"
#include "preview/layout.h"
#include "preview/thumbnail.h"
#include "settings.h"

namespace botinfo {
namespace {

// The modes as bits, for the modes an option goes with.
constexpr unsigned Bit(Mode m) { return 1u << static_cast<unsigned>(m); }
// The modes that take any number of FILEs, and so a list of them too.
constexpr unsigned kPrinting = Bit(Mode::Summary) | Bit(Mode::Json) | Bit(Mode::Check);
// The modes that write an OUT, which --force lets them replace.
constexpr unsigned kWriting = Bit(Mode::RenderName) | Bit(Mode::RenderThumbnail) | Bit(Mode::Write);

// What follows the option: for None nothing, for the others the next argument, which CheckValue
// tests by this kind.
enum class Argument { None, File, Number, Kind };

// One row of kOptions. A row leaves out what does not apply to it and gets the defaults here; the
// initializers have to name the members in this order.
struct OptionRule {
    std::string_view name;
    std::string_view alias = {};
    Argument argument = Argument::None;
    std::string_view argumentName = {};
    // A mode option chooses its mode; every other option goes with the modes named here.
    std::optional<Mode> mode = std::nullopt;
    // Stays 0 for a mode option. Any other option needs at least one bit, or it is refused in
    // every mode.
    unsigned goesWith = 0;
    // A number's range and the value it has when the option is not given.
    int lowest = 0, highest = 0, otherwise = 0;
    std::string_view help = {};
};

// The order of the rows is the order of the help, and of the test whether options fit the mode, so
// the first misfit in the table is the one reported. A new row needs no change to Given, whose
// arrays take their size from the table.
constexpr OptionRule kOptions[] = {
    {.name = "--json", .mode = Mode::Json,
     .help = "for each FILE one JSON object on one line with the record's stored values"},
    {.name = "--check", .mode = Mode::Check,
     .help = "for each FILE, where the viewer reads it otherwise than its author probably meant: "
             "FILE:LINE: warning: ... (or note:), then a summary line"},
    {.name = "--files-from", .argument = Argument::File, .argumentName = "LIST", .goesWith = kPrinting,
     .help = "the names of more FILEs, one a line, read from the file LIST (\"-\": standard input)"},
    {.name = "-0", .goesWith = kPrinting,
     .help = "with --files-from, the names in LIST end in a NUL byte, not a line end, as find -print0 "
             "writes them"},
    {.name = "--render-name", .argument = Argument::File, .argumentName = "OUT", .mode = Mode::RenderName,
     .help = "instead of printing, write the bot's name as the viewer draws it to the PNG file OUT: "
             "240 x 16 pixels at 96 DPI"},
    {.name = "--dpi", .argument = Argument::Number, .argumentName = "D", .goesWith = Bit(Mode::RenderName),
     .lowest = kMinDpi, .highest = kMaxDpi, .otherwise = frmMain::kDefaultDpi,
     .help = "the strip as the viewer draws it on a screen of D DPI: 360 x 24 pixels at 144, every "
             "glyph pixel as 3 x 3"},
    {.name = "--scale", .argument = Argument::Number, .argumentName = "N", .goesWith = Bit(Mode::RenderName),
     .lowest = 1, .highest = kMaxScale, .otherwise = 1, .help = "every pixel as an N x N block"},
    {.name = "--render-thumbnail", .argument = Argument::File, .argumentName = "OUT",
     .mode = Mode::RenderThumbnail,
     .help = "instead of printing, write the picture Explorer shows for the bot file to the PNG file "
             "OUT: N x N pixels"},
    {.name = "--size", .argument = Argument::Number, .argumentName = "N",
     .goesWith = Bit(Mode::RenderThumbnail), .lowest = 1, .highest = preview::kMaxThumbnailSize,
     .otherwise = kDefaultThumbnailSize, .help = "the picture's edge"},
    {.name = "--write", .argument = Argument::File, .argumentName = "OUT", .mode = Mode::Write,
     .help = "write the bot file the settings describe to OUT; the viewer reads exactly those "
             "settings from it"},
    {.name = "--from", .argument = Argument::File, .argumentName = "FILE", .goesWith = Bit(Mode::Write),
     .help = "start from what FILE gives, a bot file or a JSON object as --json prints it (\"-\": "
             "standard input), instead of from nothing set"},
    {.name = "--from-kind", .argument = Argument::Kind, .argumentName = "KIND", .goesWith = Bit(Mode::Write),
     .help = "with --from, what its FILE is: bot or json; without it FILE is JSON when its first "
             "character that is not white space is \"{\" or \"[\""},
    {.name = "--force", .goesWith = kWriting,
     .help = "replace OUT when it exists (with --write the --from FILE too; a render replaces a PNG "
             "picture without it), also when it is read-only; the new file keeps the old one's "
             "permissions"},
    {.name = "--help", .alias = "-h", .mode = Mode::Help, .help = "this text"},
    {.name = "--version", .mode = Mode::Version, .help = "botinfo's version"},
};
constexpr std::size_t kOptionCount = std::size(kOptions);

// The strip's sizes the help of --render-name and --dpi gives, as the viewer lays it out.
constexpr bool StripIs(int dpi, int width, int height) {
    return frmMain::NameStripAt(dpi).width == width && frmMain::NameStripAt(dpi).height == height;
}
// The help gives these sizes as plain text; the build stops here when NameStripAt lays the strip
// out otherwise.
static_assert(StripIs(96, 240, 16) && StripIs(144, 360, 24), "the help's sizes of the strip");

// Null when no row has the name, which is how the parser knows an unknown option. Most rows have
// an empty alias, and the test for it keeps an empty name from matching them.
const OptionRule* RuleNamed(std::string_view name) {
    for (const OptionRule& o : kOptions)
        if (name == o.name || (!o.alias.empty() && name == o.alias)) return &o;
    return nullptr;
}

// o must be the element of kOptions itself, not a copy, as the index is its distance from the
// start of the array.
std::size_t IndexOf(const OptionRule& o) { return static_cast<std::size_t>(&o - kOptions); }

// For names written out in this code only: one without a row would dereference null.
const OptionRule& Rule(std::string_view name) { return *RuleNamed(name); }

// "--help" or its alias.
bool AsksForHelp(std::string_view arg) {
    const OptionRule* o = RuleNamed(arg);
    return o && o->mode == Mode::Help;
}

// How a mode is named in a message: by its option, or as the summary.
std::string ModeName(Mode m) {
    // The summary has no row in kOptions, so the loop below would not find a name for it.
    if (m == Mode::Summary) return "the summary";
    for (const OptionRule& o : kOptions)
        if (o.mode == m) return std::string(o.name);
    return {};
}

// "--render-name", "--render-name or --write", "a, b or c".
std::string ModesText(unsigned modes) {
    std::vector<std::string> names;
    // The modes are tried by number up to Version; one numbered above it would be left out of the
    // message.
    for (unsigned m = 0; m <= static_cast<unsigned>(Mode::Version); ++m)
        if (modes & (1u << m)) names.push_back(ModeName(static_cast<Mode>(m)));
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

// An OUT of --write that reads as a setting was probably meant as one: OUT forgotten.
bool LooksLikeASetting(std::string_view out) {
    // Only an equals sign before the first slash counts: Skin=3 and FileName=a/b look like
    // settings, ./Skin=3 does not. The advice in CheckOperands to put ./ before the name relies on
    // that.
    const std::size_t equals = out.find('='), separator = out.find_first_of("/\\");
    return equals != out.npos && (separator == out.npos || separator > equals);
}

// What the option's value says; a reason when it is wrong.
std::optional<std::string> CheckValue(const OptionRule& o, std::string_view value) {
    switch (o.argument) {
        case Argument::None:
            return std::nullopt;
        case Argument::File:
            // A file whose name begins with "-" is written ./-name; "-" itself is a stream.
            if (value.empty() || (value.size() > 1 && value[0] == '-'))
                return std::string(o.name) + " needs a file name, not " +
                       (value.empty() ? "''" : "the option " + Quoted(value));
            return std::nullopt;
        case Argument::Number:
            // The number is only tested here; the text is kept, and Given::Number converts it
            // later.
            if (WholeNumber(value, o.lowest, o.highest)) return std::nullopt;
            return std::string(o.name) + " takes a whole number " + check::RangeText(o.lowest, o.highest) +
                   ", not " + Quoted(value);
        case Argument::Kind:
            if (value == "bot" || value == "json") return std::nullopt;
            return std::string(o.name) + " takes bot or json, not " + Quoted(value);
    }
    return std::nullopt;
}

// What the command line gave, one place in each array for each row of kOptions. A value stays
// empty when its option is absent or takes none.
struct Given {
    std::array<bool, kOptionCount> present{};
    std::array<std::string, kOptionCount> value{};

    bool Has(std::string_view name) const { return present[IndexOf(Rule(name))]; }
    const std::string& Value(std::string_view name) const { return value[IndexOf(Rule(name))]; }
    int Number(std::string_view name) const {
        const OptionRule& o = Rule(name);
        // CheckValue has passed this text with the same range, so there is a number to take, and
        // as the bounds are ints it fits one. Without the option the row's own value counts, for
        // --scale 1.
        return Has(name) ? int(*WholeNumber(Value(name), o.lowest, o.highest)) : o.otherwise;
    }
};

std::optional<std::string> CheckOperands(const Command& c) {
    switch (c.mode) {
        case Mode::Summary:
        case Mode::Json:
        case Mode::Check: {
            // A list is enough without a FILE; whether it holds a name is not known yet.
            if (c.operands.empty() && !c.filesFrom) return "give at least one bot file";
            // The list counts as a use too: --files-from - with the FILE "-" gives 1 + 1 = 2 and
            // is refused. Without a list the comparison is false and adds 0.
            const long stdinUses = std::count(c.operands.begin(), c.operands.end(), "-") + (c.filesFrom == "-");
            if (stdinUses > 1) return "standard input can be read only once: give \"-\" once";
            return std::nullopt;
        }
        case Mode::RenderName:
        case Mode::RenderThumbnail:
            if (c.operands.size() != 1) return "give exactly one bot file";
            // --dpi and --scale have each passed their own range, but both enlarge the strip, so
            // the two are tested together.
            if (c.mode == Mode::RenderName && !NamePngFits(c.dpi, c.scale))
                return "the strip at " + std::to_string(c.dpi) + " DPI and scale " + std::to_string(c.scale) +
                       " would be larger than " + std::to_string(mdlPaint::kMaxImageSide) + " pixels";
            return std::nullopt;
        case Mode::Write:
            // In --write Skin=3 Pants=2 the option has taken Skin=3 as its OUT; without this test
            // a file of that name would be written and the setting lost.
            if (LooksLikeASetting(c.out))
                return Quoted(c.out) + " looks like a setting, not the OUT of --write (write ./" + c.out +
                       " for a file of that name)";
            return std::nullopt;
        case Mode::Help:
        case Mode::Version:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
    // Help comes before every complaint, so it is looked for before anything is checked: an
    // unknown option beside --help still gives the help, and so does --dpi --help, where it stands
    // in the place of a value. After "--" it is an operand like any other.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::any_of(args.begin(), optionsEnd, AsksForHelp)) {
        Command help;
        help.mode = Mode::Help;
        return {help, {}};
    }

    Given given;
    Command c;
    // Pointers into kOptions in the order given, so that the message about two modes names them as
    // they were typed.
    std::vector<const OptionRule*> modes;
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options and operands may be mixed. A lone "-" is a stream, not an option, and after "--"
        // even --json is an operand.
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            c.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
            continue;
        }
        const OptionRule* o = RuleNamed(a);
        if (!o) return {std::nullopt, "unknown option " + Quoted(a)};
        const std::size_t at = IndexOf(*o);
        if (given.present[at]) return {std::nullopt, Quoted(a) + " is given more than once"};
        given.present[at] = true;
        if (o->mode) modes.push_back(o);
        if (o->argument == Argument::None) continue;
        if (i + 1 == args.size()) return {std::nullopt, Quoted(a) + " needs a value"};
        // The next argument is the value whatever it looks like, and i moves past it so that it is
        // not read again as an option or operand.
        given.value[at] = args[++i];
        if (std::optional<std::string> why = CheckValue(*o, given.value[at])) return {std::nullopt, *why};
    }

    // Counting the arguments catches operands and a "--" as well as other options.
    if (given.Has("--version") && args.size() != 1) return {std::nullopt, "--version goes alone"};
    if (modes.size() > 1)
        return {std::nullopt, std::string(modes[0]->name) + " and " + std::string(modes[1]->name) +
                                  " do not go together"};
    // Without a mode option c keeps the mode that a new Command has.
    if (!modes.empty()) c.mode = *modes[0]->mode;
    // Needs the mode settled above. --scale 2 passes with --render-name, whose bit is in its
    // goesWith; with --json the two bits do not meet, and the message is "--scale goes with
    // --render-name".
    for (const OptionRule& o : kOptions) {
        if (o.mode || !given.present[IndexOf(o)] || (o.goesWith & Bit(c.mode))) continue;
        return {std::nullopt, std::string(o.name) + " goes with " + ModesText(o.goesWith)};
    }
    // The modes alone do not settle these two: -0 fits each printing mode and --from-kind fits
    // --write, but each also needs the option whose input it describes.
    if (given.Has("-0") && !given.Has("--files-from")) return {std::nullopt, "-0 goes with --files-from"};
    if (given.Has("--from-kind") && !given.Has("--from")) return {std::nullopt, "--from-kind goes with --from"};

    // Two modes have been refused above, so at most one of the three is present and nothing
    // overwrites its OUT.
    for (std::string_view mode : {"--render-name", "--render-thumbnail", "--write"})
        if (given.Has(mode)) c.out = given.Value(mode);
    c.force = given.Has("--force");
    c.scale = given.Number("--scale");
    c.dpi = given.Number("--dpi");
    c.size = given.Number("--size");
    if (given.Has("--from")) c.from = given.Value("--from");
    // CheckValue lets only bot and json through, so what is not bot is json. Without the option
    // fromKind is left as it is.
    if (given.Has("--from-kind")) c.fromKind = given.Value("--from-kind") == "bot" ? FromKind::Bot : FromKind::Json;
    if (given.Has("--files-from")) c.filesFrom = given.Value("--files-from");
    c.nulSeparated = given.Has("-0");
    // Comes last, as it reads the mode, operands, OUT, list, DPI and scale set above.
    if (std::optional<std::string> why = CheckOperands(c)) return {std::nullopt, *why};
    return {c, {}};
}

// Ends in a line break, as UsageErrorText and HelpText put their own text straight after it.
std::string UsageText() {
    return "usage: botinfo [--json | --check] FILE...\n"
           "       botinfo [--json | --check] --files-from LIST [-0] [FILE...]\n"
           "       botinfo --render-name OUT.png [--dpi D] [--scale N] [--force] FILE\n"
           "       botinfo --render-thumbnail OUT.png [--size N] [--force] FILE\n"
           "       botinfo --write OUT.bot [--from FILE] [--from-kind KIND] [--force] [SETTING=VALUE]...\n"
           "       botinfo --help | --version\n";
}

std::string UsageErrorText(const std::string& problem) {
    return "botinfo: " + problem + "\n" + UsageText() + "Run 'botinfo --help' for more.\n";
}

std::string HelpText() {
    std::string out = UsageText() +
                      "\n"
                      "Reads Quorvel bot files as the kolvane viewer does and prints their settings, as\n"
                      "the viewer would show them, one block for each FILE.\n" +
                      HelpEntry("FILE", "a bot file (\"-\": standard input); spaces around the path are "
                                        "ignored, as the viewer ignores them");
    for (const OptionRule& o : kOptions) {
        std::string left(o.name);
        if (!o.alias.empty()) left.append(", ").append(o.alias);
        if (!o.argumentName.empty()) left.append(" ").append(o.argumentName);
        std::string text;
        // For --size this puts "with --render-thumbnail, " before "the picture's edge". The help
        // of -0 already begins with "with " and names the option it needs, so it is left alone.
        if (!o.mode && !o.help.starts_with("with ")) text = std::string("with ").append(ModesText(o.goesWith)) + ", ";
        text += o.help;
        // Range and default are taken from the row that CheckValue and Given::Number use, so the
        // help follows when they change.
        if (o.argument == Argument::Number)
            text += " (" + check::RangeText(o.lowest, o.highest) + ", " + std::to_string(o.otherwise) +
                    " unless given)";
        // The name OUT decides here: LIST and FILE are files too, but they are read, and their own
        // help says what "-" means.
        if (o.argument == Argument::File && o.argumentName == "OUT")
            text += "; \"-\" writes to standard output";
        out += HelpEntry(left, text);
    }
    out += "\n"
           "Exit status: 0 done; 1 a FILE could not be opened or read (its defaults are\n"
           "printed; a picture or --write writes nothing), and with --check also a warning;\n"
           "2 wrong usage, a bad setting or JSON, settings no bot file can hold, or an OUT\n"
           "that may not be replaced (nothing is written); 3 OUT or standard output could not\n"
           "be written.\n"
           "\n";
    return out + SettingsHelp();
}

}  // namespace botinfo
