#include "replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <process.h>

#include "text/utf.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace botinfo {
namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) {
#ifdef _WIN32
    return fs::path(mdlCommon::WideFromUtf8(utf8));
#else
    return fs::path(utf8);
#endif
}

int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return int(getpid());
#endif
}

// Creates a file that did not exist before, for writing; -1 when it cannot.
int CreateNew(const fs::path& path) {
#ifdef _WIN32
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Pieces of at most 1 GiB, which every platform's write takes.
        const unsigned piece = unsigned(std::min<std::size_t>(bytes.size(), 1u << 30));
#ifdef _WIN32
        const int n = _write(fd, bytes.data(), piece);
#else
        const ssize_t n = write(fd, bytes.data(), piece);
        if (n < 0 && errno == EINTR) continue;
#endif
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

bool FlushToDisk(int fd) {
#ifdef _WIN32
    return _commit(fd) == 0;
#else
    return fsync(fd) == 0;
#endif
}

bool Close(int fd) {
#ifdef _WIN32
    return _close(fd) == 0;
#else
    return close(fd) == 0;
#endif
}

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes) {
    const fs::path target = PathOf(path);
    if (target.filename().empty()) return Reason(EISDIR);
    // Beside the target, so that the rename stays within one file system.
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        fs::path name = ".";
        name += target.filename();
        name += ".";
        name += std::to_string(ProcessId());
        name += "-";
        name += std::to_string(attempt);
        name += ".tmp";
        temporary = target.parent_path() / name;
        fd = CreateNew(temporary);
        if (fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (fd < 0) return Reason(EEXIST);

    const bool written = WriteAll(fd, bytes) && FlushToDisk(fd);
    const int writeError = errno;
    const bool closed = Close(fd);
    const int closeError = errno;
    std::error_code ignored;
    if (!written || !closed) {
        fs::remove(temporary, ignored);
        return Reason(written ? closeError : writeError);
    }
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        fs::remove(temporary, ignored);
        return renamed.message();
    }
    return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(PathOf(a), PathOf(b), error) && !error;
}

}  // namespace botinfo
