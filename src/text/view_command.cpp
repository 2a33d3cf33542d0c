#include "text/view_command.h"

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

namespace {

template <class Char>
std::optional<std::basic_string<Char>> DirectoryPart(std::basic_string_view<Char> path) {
    std::size_t slash = path.rfind(Char('\\'));
    if (slash == path.npos) return std::nullopt;
    return std::basic_string<Char>(path.substr(0, slash));
}

}  // namespace

std::optional<std::string> DirectoryOf(std::string_view path) { return DirectoryPart(path); }

std::optional<std::wstring> DirectoryOf(std::wstring_view path) { return DirectoryPart(path); }

}  // namespace mdlAssociate
