/*
 * Splits a list into names while holding one chunk of it at a time. Next copies from the chunk up
 * to the separator and carries a name on into the next chunk when it is cut there; pos_ and len_
 * keep the place between calls.
 */
#include "name_list.h"

#include <cstring>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>

#include "text/utf.h"
#else
#include <unistd.h>
#endif

#include "standard_input.h"

namespace botinfo {
namespace {

constexpr std::size_t kListChunk = 64 * 1024;

}  // namespace

NameList::NameList(std::unique_ptr<mdlBot::ByteSource> source, bool nulSeparated)
    : source_(std::move(source)), separator_(nulSeparated ? '\0' : '\n'), chunk_(new char[kListChunk]) {}

std::optional<std::string> NameList::Next(bool& tooLong) {
    tooLong = false;
    std::string name;
    for (;;) {
        if (pos_ == len_) {
            if (!ended_) {
                len_ = source_->Read(chunk_.get(), kListChunk);
                pos_ = 0;
                // A read of nothing means the end or a failure, and Error() tells which. Later
                // calls then do not read again.
                ended_ = len_ == 0;
            }
            if (ended_) {
                // A name the failed read cut short is not the name the list holds.
                if (Error()) return std::nullopt;
                if (separator_ == '\n' && name.ends_with('\r')) name.pop_back();
                if (!name.empty()) return name;
                return std::nullopt;
            }
        }
        const char* start = chunk_.get() + pos_;
        const void* end = std::memchr(start, separator_, len_ - pos_);
        const std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : len_ - pos_;
        // One byte above the limit is let in, so that a name of exactly 32768 bytes is told from a
        // longer one. The rest of a longer name is passed over, not stored.
        const std::size_t room = kMaxListedName + 1 - name.size();
        name.append(start, n < room ? n : room);
        if (name.size() > kMaxListedName) {
            name.resize(kMaxListedName);
            tooLong = true;
        }
        pos_ += n;
        if (!end) continue;
        ++pos_;
        if (separator_ == '\n' && name.ends_with('\r')) name.pop_back();
        if (!name.empty() || tooLong) return name;
    }
}

std::unique_ptr<mdlBot::ByteSource> OpenList(const std::string& path) {
    if (path == "-") return StandardInput();
    // The system call would take the name as ending at the NUL and open another file.
    if (path.find('\0') != std::string::npos) return nullptr;
#ifdef _WIN32
    const int fd = _wopen(mdlCommon::WideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY);
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (fd < 0) return nullptr;
    return mdlBot::DescriptorSource(fd, true);
}

}  // namespace botinfo
