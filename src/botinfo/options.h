// botinfo's command line: its modes and options in one table, read into a Command.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace botinfo {

enum class Mode { Summary, Json, Check, RenderName, RenderThumbnail, Write, Help, Version };

// What --write's --from FILE is: told by its first character, or as --from-kind says.
enum class FromKind { Either, Bot, Json };

struct Command {
    Mode mode = Mode::Summary;
    // The FILEs in the order given; with --write the settings.
    std::vector<std::string> operands;
    // OUT of --render-name, --render-thumbnail and --write; "-" is standard output.
    std::string out;
    bool force = false;
    // --scale, --dpi and --size as given, or the option table's default for each.
    int scale = 0, dpi = 0, size = 0;
    std::optional<std::string> from;
    FromKind fromKind = FromKind::Either;
    // More FILEs, named in this file ("-": standard input), one a line or NUL-separated.
    std::optional<std::string> filesFrom;
    bool nulSeparated = false;
};

// The command that args (without the program's name) give, or, when they are wrong usage,
// the reason. "--help" (or "-h") anywhere before "--" asks for the help, whatever else is
// given; "--" ends the options, so that a FILE may begin with "-".
struct ParsedCommand {
    std::optional<Command> command;
    std::string problem;
};
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

// The usage lines, and what a usage error prints after its reason.
std::string UsageText();
std::string UsageErrorText(const std::string& problem);

// Everything --help prints.
std::string HelpText();

}  // namespace botinfo
