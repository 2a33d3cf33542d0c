// What botinfo says on standard error, in the words every mode uses.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "bot/byte_source.h"
#include "replace_file.h"

namespace botinfo {

// 'text', as a message names what it was given. Here in full, so that the settings, which
// the browser page is built with too, take it without the rest. (Built up by appending: GCC
// 12 warns wrongly about "'" + a temporary string.)
inline std::string Quoted(std::string_view text) {
    std::string out(1, '\'');
    out += text;
    out += '\'';
    return out;
}

// "botinfo: " and text, and a line end, to standard error.
void Say(const std::string& text);

// The file path names in a message: 'path', or "standard input" for "-".
std::string Shown(const std::string& path);

// The bot file path names ("-": standard input), opened by the reader's own rules (spaces
// around the path trimmed, only a plain file); null, with "cannot open 'path': why" in
// problem, when it cannot be.
std::unique_ptr<mdlBot::ByteSource> OpenBot(const std::string& path, std::string& problem);

// The exit status once ReplaceFile has written out, or not, after the message that says
// why not: refused by the rules a usage error, else out could not be written.
int ReplacedStatus(const std::string& out, const Replaced& replaced);

}  // namespace botinfo
