#include "replace_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <tuple>
#include <utility>

// The platform's own calls, not std::filesystem: on Windows that library brings a megabyte
// of locale code into botinfo.exe.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h names its own ReplaceFileW so; ours is another function.
#undef ReplaceFile

#include "text/utf.h"
#else
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "open_reason.h"
#include "png_file.h"

namespace botinfo {
namespace {

constexpr const char* kUseForce = " (use --force to replace it)";

#ifdef _WIN32
using NativePath = std::wstring;
NativePath Native(const std::string& utf8) { return mdlCommon::WideFromUtf8(utf8); }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
#else
using NativePath = std::string;
NativePath Native(const std::string& utf8) { return utf8; }
bool IsSeparator(char c) { return c == '/'; }
#endif

// The folder part of path, with its separator ("" for a bare file name).
NativePath FolderOf(const NativePath& path) {
    auto last = std::find_if(path.rbegin(), path.rend(), IsSeparator).base();
    return NativePath(path.begin(), last);
}

NativePath Digits(long n) {
    const std::string s = std::to_string(n);
    return NativePath(s.begin(), s.end());
}

// A short name, so that it fits wherever the name it replaces fits.
NativePath TemporaryName(const NativePath& folder, long processId, int attempt) {
    const std::string head = ".botinfo-", dash = "-", tail = ".tmp";
    return folder + NativePath(head.begin(), head.end()) + Digits(processId) + NativePath(dash.begin(), dash.end()) +
           Digits(attempt) + NativePath(tail.begin(), tail.end());
}

// What lies at a path once links are followed.
struct Target {
    NativePath path;         // the file that is replaced or made: the end of any links
    bool exists = false;
    bool danglingLink = false;  // path came through a link and names nothing
    enum Kind { File, Folder, Device, Pipe, Socket } kind = File;
    bool readOnly = false;
    unsigned keep = 0;  // the permissions (on Windows the attributes) the new file takes over
    std::string error;  // why it could not be looked at, in the system's words
};

std::string KindText(Target::Kind kind) {
    switch (kind) {
        case Target::Folder: return "is a folder, not a file";
        case Target::Device: return "is a device, not a file (\"-\" writes to standard output)";
        case Target::Pipe: return "is a pipe, not a file (\"-\" writes to standard output)";
        case Target::Socket: return "is a socket, not a file";
        case Target::File: break;
    }
    return {};
}

std::string ErrorText(int error) { return std::strerror(error); }

#ifdef _WIN32

long ProcessId() { return _getpid(); }

std::string LastErrorText(DWORD code = GetLastError()) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = text ? text : L"";
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.')) wide.pop_back();
    return wide.empty() ? "Windows error " + std::to_string(code) : mdlCommon::Utf8FromWide(wide);
}

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

Target Inspect(const NativePath& path) {
    Target t;
    t.path = path;
    if (IsDevice(path)) {
        t.exists = true;
        t.kind = Target::Device;
        return t;
    }
    // A symbolic link is not followed here: its own attributes are looked at, and the rename
    // puts the new file in the link's place.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) t.error = LastErrorText(code);
        return t;
    }
    t.exists = true;
    t.kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? Target::Folder : Target::File;
    t.readOnly = attributes & FILE_ATTRIBUTE_READONLY;
    t.keep = attributes & kKeptAttributes;
    return t;
}

int CreateNew(const NativePath& p) {
    return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int WritePiece(int fd, const char* data, unsigned size) { return _write(fd, data, size); }
bool FlushToDisk(int fd) { return _commit(fd) == 0; }
bool Close(int fd) { return _close(fd) == 0; }
void Remove(const NativePath& p) { _wunlink(p.c_str()); }
int OpenToRead(const NativePath& p) { return _wopen(p.c_str(), _O_RDONLY | _O_BINARY); }
int ReadPiece(int fd, char* data, unsigned size) { return _read(fd, data, size); }
void Watch(const NativePath&) {}
void Unwatch() {}

// Puts the temporary file in the target's place: over it when it is replaced, else only
// while nothing is there.
Replaced PutInPlace(const NativePath& temporary, const Target& t, bool replace) {
    if (!replace) {
        if (MoveFileExW(temporary.c_str(), t.path.c_str(), MOVEFILE_WRITE_THROUGH)) return {Replaced::Written, {}};
        const DWORD code = GetLastError();
        if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
            return {Replaced::Refused, std::string("exists") + kUseForce};
        return {Replaced::Failed, LastErrorText(code)};
    }
    SetFileAttributesW(temporary.c_str(), (t.keep & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL);
    // A read-only file cannot be replaced as it is: the attribute comes back on the new file.
    if (t.readOnly) SetFileAttributesW(t.path.c_str(), t.keep & ~FILE_ATTRIBUTE_READONLY);
    if (!MoveFileExW(temporary.c_str(), t.path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        if (t.readOnly) SetFileAttributesW(t.path.c_str(), t.keep);
        return {Replaced::Failed, LastErrorText(code)};
    }
    if (t.readOnly) SetFileAttributesW(t.path.c_str(), t.keep);
    return {Replaced::Written, {}};
}

void KeepPermissions(int, const Target&) {}

std::optional<std::tuple<DWORD, DWORD, DWORD>> Identity(const NativePath& p) {
    HANDLE h = CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!known) return std::nullopt;
    return std::tuple{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

#else

long ProcessId() { return long(getpid()); }

// Links followed at most this many times, as the system itself does.
constexpr int kMaxLinks = 40;

Target Inspect(const NativePath& path) {
    Target t;
    t.path = path;
    struct stat s {};
    for (int links = 0;; ++links) {
        if (lstat(t.path.c_str(), &s) != 0) {
            if (errno == ENOENT) t.danglingLink = links > 0;
            else t.error = ErrorText(errno);
            return t;
        }
        if (S_ISLNK(s.st_mode)) {
            // A link that names a device, a pipe or a socket is that (also one of the
            // system's own, such as /proc/self/fd/1, whose text names no path).
            struct stat named {};
            if (stat(t.path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) {
                s = named;
                break;
            }
            if (links == kMaxLinks) {
                t.error = ErrorText(ELOOP);
                return t;
            }
            char text[PATH_MAX];
            const ssize_t n = readlink(t.path.c_str(), text, sizeof text);
            if (n < 0 || n == ssize_t(sizeof text)) {
                t.error = ErrorText(n < 0 ? errno : ENAMETOOLONG);
                return t;
            }
            const NativePath next(text, std::size_t(n));
            t.path = next.starts_with('/') ? next : FolderOf(t.path) + next;
            continue;
        }
        break;
    }
    t.exists = true;
    t.kind = S_ISREG(s.st_mode)    ? Target::File
             : S_ISDIR(s.st_mode)  ? Target::Folder
             : S_ISFIFO(s.st_mode) ? Target::Pipe
             : S_ISSOCK(s.st_mode) ? Target::Socket
                                   : Target::Device;
    t.keep = s.st_mode & 0777;
    t.readOnly = (s.st_mode & 0222) == 0;
    return t;
}

int CreateNew(const NativePath& p) { return open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }
int WritePiece(int fd, const char* data, unsigned size) {
    ssize_t n;
    do n = write(fd, data, size);
    while (n < 0 && errno == EINTR);
    return int(n);
}
bool FlushToDisk(int fd) { return fsync(fd) == 0; }
bool Close(int fd) { return close(fd) == 0; }
void Remove(const NativePath& p) { unlink(p.c_str()); }
// Without O_NONBLOCK, a FIFO put there meanwhile would wait for a writer.
int OpenToRead(const NativePath& p) { return open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
int ReadPiece(int fd, char* data, unsigned size) { return int(read(fd, data, size)); }

// The temporary file a signal would leave behind, for the handler to remove. Set only
// while this process has the file open as its own.
char watched[PATH_MAX + 64];
volatile std::sig_atomic_t watching = 0;
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveAndEnd(int signal) {
    if (watching) unlink(watched);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void Watch(const NativePath& temporary) {
    if (temporary.size() >= sizeof watched) return;
    static const bool handled = [] {
        for (int s : kCleanedSignals) {
            struct sigaction old {};
            // A signal the caller ignores stays ignored.
            if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
            struct sigaction a {};
            a.sa_handler = RemoveAndEnd;
            sigemptyset(&a.sa_mask);
            sigaction(s, &a, nullptr);
        }
        return true;
    }();
    (void)handled;
    std::memcpy(watched, temporary.c_str(), temporary.size() + 1);
    watching = 1;
}

void Unwatch() { watching = 0; }

void KeepPermissions(int fd, const Target& t) {
    if (t.exists) fchmod(fd, t.keep);
}

// A rename that fails when the name is taken: renameat2's flag where the file system has
// it, else a hard link, which fails so too.
Replaced PutInPlace(const NativePath& temporary, const Target& t, bool replace) {
    if (replace) {
        if (rename(temporary.c_str(), t.path.c_str()) == 0) return {Replaced::Written, {}};
        return {Replaced::Failed, ErrorText(errno)};
    }
    int result = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, t.path.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        result = link(temporary.c_str(), t.path.c_str());
        if (result == 0) unlink(temporary.c_str());
    }
    if (result == 0) return {Replaced::Written, {}};
    if (errno == EEXIST) return {Replaced::Refused, std::string("exists") + kUseForce};
    return {Replaced::Failed, ErrorText(errno)};
}

std::optional<std::pair<dev_t, ino_t>> Identity(const NativePath& p) {
    struct stat s {};
    if (stat(p.c_str(), &s) != 0) return std::nullopt;
    return std::pair{s.st_dev, s.st_ino};
}

#endif

bool StartsAsPng(const NativePath& path) {
    const int fd = OpenToRead(path);
    if (fd < 0) return false;
    char head[pngfile::kPngSignature.size()] = {};
    const bool png = ReadPiece(fd, head, sizeof head) == int(sizeof head) &&
                     std::string_view(head, sizeof head) == pngfile::kPngSignature;
    Close(fd);
    return png;
}

// Why the rules do not let t be replaced; nothing when they do.
std::optional<std::string> Refusal(const Target& t, const Replacing& rules) {
    if (!t.error.empty()) return "cannot be looked at: " + t.error;
    if (t.danglingLink) return rules.force ? std::nullopt : std::optional(std::string("exists") + kUseForce);
    if (!t.exists) return std::nullopt;
    if (t.kind != Target::File) return KindText(t.kind);
    if (rules.force) return std::nullopt;
    if (!rules.pngOnly) return std::string("exists") + kUseForce;
    if (!StartsAsPng(t.path)) return std::string("exists and is not a PNG picture") + kUseForce;
    if (t.readOnly) return std::string("is read-only") + kUseForce;
    return std::nullopt;
}

constexpr const char* kNoFileName = "is no file name";

bool IsFileName(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Pieces of at most 1 GiB, which every platform's write takes.
        const unsigned piece = unsigned(std::min<std::size_t>(bytes.size(), 1u << 30));
        const int n = WritePiece(fd, bytes.data(), piece);
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> WhyNotReplace(const std::string& path, const Replacing& rules) {
    if (!IsFileName(path)) return std::string(kNoFileName);
    return Refusal(Inspect(Native(path)), rules);
}

Replaced ReplaceFile(const std::string& path, std::string_view bytes, const Replacing& rules) {
    if (!IsFileName(path)) return {Replaced::Refused, kNoFileName};
    // What is there is looked at once: the file the rules allow is the one replaced.
    const Target target = Inspect(Native(path));
    if (std::optional<std::string> why = Refusal(target, rules)) return {Replaced::Refused, *why};
    if (target.path.empty() || IsSeparator(target.path.back())) return {Replaced::Failed, ErrorText(EISDIR)};
    // Beside the file it becomes, so that the rename stays within one file system.
    const NativePath folder = FolderOf(target.path);
    NativePath temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(folder, ProcessId(), attempt);
        fd = CreateNew(temporary);
        // Only a name that is taken is worth another try.
        if (fd < 0 && errno != EEXIST) return {Replaced::Failed, ErrorText(errno)};
    }
    if (fd < 0) return {Replaced::Failed, ErrorText(EEXIST)};
    Watch(temporary);

    KeepPermissions(fd, target);
    const bool written = WriteAll(fd, bytes) && FlushToDisk(fd);
    const int writeError = errno;
    const bool closed = Close(fd);
    const int closeError = errno;
    Replaced put{Replaced::Failed, ErrorText(written ? closeError : writeError)};
    if (written && closed) put = PutInPlace(temporary, target, target.exists);
    if (put.outcome != Replaced::Written) Remove(temporary);
    Unwatch();
    return put;
}

bool SameFile(const std::string& a, const std::string& b) {
    const auto first = Identity(Native(a));
    return first && first == Identity(Native(b));
}

}  // namespace botinfo
