#include "replace_file.h"

#include <algorithm>
#include <cerrno>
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
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace botinfo {
namespace {

#ifdef _WIN32
using NativePath = std::wstring;
NativePath Native(const std::string& utf8) { return mdlCommon::WideFromUtf8(utf8); }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
#else
using NativePath = std::string;
NativePath Native(const std::string& utf8) { return utf8; }
bool IsSeparator(char c) { return c == '/'; }
#endif

// The folder part of path, with its separator ("" for a bare file name), and the name.
std::pair<NativePath, NativePath> Split(const NativePath& path) {
    auto last = std::find_if(path.rbegin(), path.rend(), IsSeparator).base();
    return {NativePath(path.begin(), last), NativePath(last, path.end())};
}

NativePath Digits(long n) {
    std::string s = std::to_string(n);
    return NativePath(s.begin(), s.end());
}

std::string Reason(int error) { return std::strerror(error); }

#ifdef _WIN32
long ProcessId() { return _getpid(); }
int CreateNew(const NativePath& p) {
    return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
int WritePiece(int fd, const char* data, unsigned size) { return _write(fd, data, size); }
bool FlushToDisk(int fd) { return _commit(fd) == 0; }
bool Close(int fd) { return _close(fd) == 0; }
void Remove(const NativePath& p) { _wunlink(p.c_str()); }

std::string LastErrorText() {
    wchar_t* text = nullptr;
    const DWORD code = GetLastError();
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide = text ? text : L"";
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.'))
        wide.pop_back();
    return wide.empty() ? "Windows error " + std::to_string(code) : mdlCommon::Utf8FromWide(wide);
}

// Renames from over to; a reason when it cannot.
std::optional<std::string> RenameOver(const NativePath& from, const NativePath& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::nullopt;
    return LastErrorText();
}

// The volume and file index of an existing file or folder, which no two files share.
std::optional<std::tuple<DWORD, DWORD, DWORD>> Identity(const NativePath& p) {
    HANDLE h = CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!known) return std::nullopt;
    return std::tuple{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}
#else
long ProcessId() { return long(getpid()); }
int CreateNew(const NativePath& p) {
    return open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int WritePiece(int fd, const char* data, unsigned size) {
    ssize_t n;
    do n = write(fd, data, size);
    while (n < 0 && errno == EINTR);
    return int(n);
}
bool FlushToDisk(int fd) { return fsync(fd) == 0; }
bool Close(int fd) { return close(fd) == 0; }
void Remove(const NativePath& p) { unlink(p.c_str()); }

std::optional<std::string> RenameOver(const NativePath& from, const NativePath& to) {
    if (rename(from.c_str(), to.c_str()) == 0) return std::nullopt;
    return Reason(errno);
}

std::optional<std::pair<dev_t, ino_t>> Identity(const NativePath& p) {
    struct stat s {};
    if (stat(p.c_str(), &s) != 0) return std::nullopt;
    return std::pair{s.st_dev, s.st_ino};
}
#endif

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Pieces of at most 1 GiB, which every platform's write takes.
        const unsigned piece = unsigned(std::min<std::size_t>(bytes.size(), 1u << 30));
        const int n = WritePiece(fd, bytes.data(), piece);
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view bytes) {
    const NativePath target = Native(path);
    const auto [folder, name] = Split(target);
    if (name.empty()) return Reason(EISDIR);
    // Beside the target, so that the rename stays within one file system.
    NativePath temporary;
    int fd = -1;
    for (long attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const NativePath dot(1, '.'), dash(1, '-'), tmp{'.', 't', 'm', 'p'};
        temporary = folder + dot + name + dot + Digits(ProcessId()) + dash + Digits(attempt) + tmp;
        fd = CreateNew(temporary);
        if (fd < 0 && errno != EEXIST) return Reason(errno);
    }
    if (fd < 0) return Reason(EEXIST);

    const bool written = WriteAll(fd, bytes) && FlushToDisk(fd);
    const int writeError = errno;
    const bool closed = Close(fd);
    const int closeError = errno;
    if (!written || !closed) {
        Remove(temporary);
        return Reason(written ? closeError : writeError);
    }
    std::optional<std::string> failed = RenameOver(temporary, target);
    if (failed) Remove(temporary);
    return failed;
}

Found WhatIsAt(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(Native(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Found::Nothing;
    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
#else
    struct stat s {};
    if (lstat(path.c_str(), &s) != 0) return Found::Nothing;
    const bool folder = stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
#endif
    return folder ? Found::Folder : Found::Other;
}

bool SameFile(const std::string& a, const std::string& b) {
    const auto first = Identity(Native(a));
    return first && first == Identity(Native(b));
}

}  // namespace botinfo
