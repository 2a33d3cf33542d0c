// Writing a file that may replace another, so that a failure never costs the old one and
// nothing is replaced that must not be.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace botinfo {

// What may be replaced at a path (UTF-8; on Windows used by its wide name):
//   - nothing there: a new file is made;
//   - a file: only with force, or, with pngOnly, one that begins with a PNG signature
//     (an older picture) and is not read-only;
//   - a folder, a device, a pipe or a socket: never;
//   - a symbolic link: what it names, by these same rules, and the link stays; one that
//     names nothing counts as a file there, replaced only with force (which makes the file
//     it names). So on POSIX; on Windows the link itself counts as the file there, and the
//     new file takes its place.
struct Replacing {
    bool force = false;
    bool pngOnly = false;
};

// Why the rules do not let path be replaced, in words that follow its quoted name ("exists
// (use --force to replace it)", "is a folder, not a file"); nothing when they do.
std::optional<std::string> WhyNotReplace(const std::string& path, const Replacing& rules);

struct Replaced {
    enum Outcome { Written, Refused, Failed } outcome;
    std::string reason;  // Refused: as WhyNotReplace gives it; Failed: what the system said
};

// Writes bytes to path by the rules: first to a new temporary file in the folder of the
// file that is replaced, then, once every byte is written and flushed to the disk, put in
// its place by a rename. A new file is put there by a rename that fails when a file has
// appeared at path meanwhile: Refused then, as when the rules say no before anything is
// written. A replaced file's permissions (on Windows its attributes) go to the new one; a
// new file gets the usual ones (0666 less the umask). On any failure path is left as it
// was, and the temporary file is removed; so it is when SIGINT, SIGTERM or SIGHUP ends the
// process meanwhile.
Replaced ReplaceFile(const std::string& path, std::string_view bytes, const Replacing& rules);

// Whether a and b name one and the same existing file, also through a link or another
// spelling of its path. False when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace botinfo
