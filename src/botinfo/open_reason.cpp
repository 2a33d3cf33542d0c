#include "open_reason.h"

#include <cerrno>
#include <variant>

#include <sys/stat.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "text/utf.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "bot/bot_reader.h"

namespace botinfo {
namespace {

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

enum class Kind { File, Folder, Other };

// What kind of thing path names, or why that cannot be told (no such file, ...). The
// platform's own stat, not std::filesystem, which brings a megabyte into botinfo.exe.
std::variant<Kind, std::error_code> KindOf(const std::string& path) {
#ifdef _WIN32
    if (IsDevice(mdlCommon::WideFromUtf8(path))) return Kind::Other;
    struct _stat64 s {};
    if (_wstat64(mdlCommon::WideFromUtf8(path).c_str(), &s) != 0)
        return std::error_code(errno, std::generic_category());
    const unsigned type = s.st_mode & _S_IFMT;
    return type == _S_IFDIR ? Kind::Folder : type == _S_IFREG ? Kind::File : Kind::Other;
#else
    struct stat s {};
    if (stat(path.c_str(), &s) != 0) return std::error_code(errno, std::generic_category());
    return S_ISDIR(s.st_mode) ? Kind::Folder : S_ISREG(s.st_mode) ? Kind::File : Kind::Other;
#endif
}

}  // namespace

std::string WhyNotOpenPath(const std::string& path) {
    const auto kind = KindOf(path);
    if (const auto* error = std::get_if<std::error_code>(&kind)) return ReasonText(*error);
    if (std::get<Kind>(kind) == Kind::Folder) return "it is a folder";
    if (std::get<Kind>(kind) == Kind::Other) return "it is a device or a pipe, not a file";
    return ReasonText(OpenError(path));
}

std::string ReasonText(std::error_code error) {
    if (!error) return "it cannot be read";
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return kNoSuchFile;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return "permission denied";
    if (error == std::errc::filename_too_long) return "the name is too long";
    return error.message();
}

std::string ReasonText(int error) { return ReasonText(std::error_code(error, std::generic_category())); }

#ifdef _WIN32
bool IsDevice(const std::wstring& path) {
    // A device opens as one, though no file of its name is listed.
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(h);
    CloseHandle(h);
    return type != FILE_TYPE_DISK && type != FILE_TYPE_UNKNOWN;
}
#endif

std::string WhyNotOpen(const std::string& fileName) {
    const std::string path = mdlBot::TrimSpaces(fileName);
    if (path.empty()) return "the path is empty";
    std::string why = WhyNotOpenPath(path);
    if (why == kNoSuchFile && path != fileName && std::holds_alternative<Kind>(KindOf(fileName)))
        why += " without the spaces at the ends of its name, which are ignored, as the viewer "
               "ignores them";
    return why;
}

}  // namespace botinfo
