// The names of --files-from LIST, read as they come, so that a list of any length takes the
// same memory.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "bot/byte_source.h"

namespace botinfo {

// The longest name taken from a list; a longer one is passed over and reported.
constexpr std::size_t kMaxListedName = 32 * 1024;

class NameList {
public:
    // Names that end in a line feed (a carriage return before it is not part of the name),
    // or with nulSeparated in a NUL byte; the last one may end with the input. Empty names
    // are passed over.
    NameList(std::unique_ptr<mdlBot::ByteSource> source, bool nulSeparated);

    // The next name; nothing at the end of the list, or where it could not be read further
    // (Error() says why). tooLong is set when the name read was longer than kMaxListedName:
    // it is then cut there.
    std::optional<std::string> Next(bool& tooLong);

    // The system's error number when the list could not be read to its end.
    int Error() const { return source_->Error(); }

private:
    std::unique_ptr<mdlBot::ByteSource> source_;
    char separator_;
    std::unique_ptr<char[]> chunk_;
    std::size_t pos_ = 0, len_ = 0;
    bool ended_ = false;
};

// Opens the list at path for reading: any file, a pipe too ("-" is standard input); null
// when it cannot be opened.
std::unique_ptr<mdlBot::ByteSource> OpenList(const std::string& path);

}  // namespace botinfo
