#include "open_reason.h"

#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "text/utf.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "bot/bot_reader.h"
#include "replace_file.h"

namespace botinfo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoSuchFile = "there is no such file";

// What keeps a plain file from being opened for reading; nothing when it opens now.
std::error_code OpenError(const std::string& path) {
#ifdef _WIN32
    const int fd = _wopen(mdlCommon::WideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0) return {errno, std::generic_category()};
    _close(fd);
#else
    // Without O_NONBLOCK, a FIFO put there meanwhile would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    ::close(fd);
#endif
    return {};
}

std::string WhyNotOpenPath(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(FilePath(path), error);
    if (error) return ReasonText(error);
    if (fs::is_directory(status)) return "it is a folder";
    if (!fs::is_regular_file(status)) return "it is a device or a pipe, not a file";
    return ReasonText(OpenError(path));
}

}  // namespace

std::string ReasonText(std::error_code error) {
    if (!error) return "it cannot be read";
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return kNoSuchFile;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return "permission denied";
    if (error == std::errc::filename_too_long) return "the name is too long";
    return error.message();
}

std::string WhyNotOpen(const std::string& fileName) {
    const std::string path = mdlBot::TrimSpaces(fileName);
    if (path.empty()) return "the path is empty";
    std::string why = WhyNotOpenPath(path);
    std::error_code error;
    if (why == kNoSuchFile && path != fileName && fs::exists(FilePath(fileName), error))
        why += " without the spaces at the ends of its name, which are ignored, as the viewer "
               "ignores them";
    return why;
}

}  // namespace botinfo
