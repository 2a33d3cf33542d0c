#include "shell/view_command.h"

namespace mdlAssociate {

std::string ViewCommand(std::string_view directory) {
    std::string command;
    command.reserve(directory.size() + kProgramFileName.size() + 10);
    command += '"';
    command += directory;
    command += '\\';
    command += kProgramFileName;
    command += '"';
    command += ' ';
    // The shell puts the chosen file's path for %1: the program then gets a double quote,
    // a blank, the path and a double quote, and takes the path from between the quotes.
    command += "\" %1\"";
    return command;
}

std::optional<std::string> DirectoryOf(std::string_view path) {
    std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) return std::nullopt;
    return std::string(path.substr(0, slash));
}

}  // namespace mdlAssociate
