// Writing a file that may replace another, so that a failure never costs the old one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace botinfo {

// Writes bytes to path (UTF-8; on Windows opened by its wide name): first to a new
// temporary file in path's folder, then, once every byte is written and flushed to the
// disk, renamed over path. On any failure path is left as it was, the temporary file is
// removed, and the reason is returned; nothing on success. A new file gets the usual
// permissions (0666 less the umask); an existing one is replaced by a file of those too.
std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes);

// Whether a and b name one and the same existing file, also through a link or another
// spelling of its path. False when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// What a path names: nothing (or nothing that can be looked at), a folder, or something
// else, such as a file. A link counts as what it points to, one that points nowhere as
// something else.
enum class Found { Nothing, Folder, Other };
Found WhatIsAt(const std::string& path);

}  // namespace botinfo
