#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/utf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace botinfo {
namespace {

// Standard output is gathered up to this many bytes: thousands of files' lines in few writes.
constexpr std::size_t kGathered = 64 * 1024;

struct Stream {
    int fd;
    int error = 0;        // the first error the system gave; nothing more is written then
    bool failed = false;  // some of it was lost (also where there is no errno, a console)
    std::string gathered = {};
};

Stream out{1}, err{2};

#ifdef _WIN32

// The console behind the stream, or null when it goes to a file, a pipe or nowhere.
HANDLE ConsoleOf(const Stream& s) {
    HANDLE h = GetStdHandle(s.fd == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return nullptr;
    return h;
}

// Older consoles refuse one large WriteConsoleW; pieces of this many UTF-16 units always go.
constexpr std::size_t kConsolePiece = 8192;

bool ToConsole(HANDLE console, std::string_view text) {
    const std::wstring wide = mdlCommon::WideFromUtf8(text);
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t n = std::min(kConsolePiece, wide.size() - at);
        // A pair of surrogates stays in one piece.
        if (at + n < wide.size() && IS_HIGH_SURROGATE(wide[at + n - 1])) --n;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, DWORD(n), &written, nullptr) || written == 0) return false;
        at += written;
    }
    return true;
}

int WriteSome(int fd, const char* data, std::size_t size) {
    return _write(fd, data, unsigned(std::min<std::size_t>(size, 1u << 30)));
}

void WaitUntilWritable(int) {}

#else

int WriteSome(int fd, const char* data, std::size_t size) {
    return int(write(fd, data, std::min<std::size_t>(size, 1u << 30)));
}

// A non-blocking pipe or terminal that is full for now takes more once its reader reads.
void WaitUntilWritable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

#endif

void WriteThrough(Stream& s, std::string_view bytes) {
    if (s.failed || bytes.empty()) return;
#ifdef _WIN32
    if (HANDLE console = ConsoleOf(s)) {
        if (!ToConsole(console, bytes)) s.failed = true;
        return;
    }
#endif
    while (!bytes.empty()) {
        const int n = WriteSome(s.fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(std::size_t(n));
        } else if (n < 0 && errno == EINTR) {
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitUntilWritable(s.fd);
        } else {
            s.error = n < 0 ? errno : ENOSPC;
            s.failed = true;
            return;
        }
    }
}

void Flush(Stream& s) {
    WriteThrough(s, s.gathered);
    s.gathered.clear();
}

void Emit(Stream& s, std::string_view bytes) {
    if (&s == &err) {
        Flush(out);
        WriteThrough(err, bytes);
        return;
    }
    if (s.gathered.size() + bytes.size() > kGathered) Flush(s);
    if (bytes.size() > kGathered) WriteThrough(s, bytes);
    else s.gathered.append(bytes);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void SetUpOutput() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void Print(std::FILE* stream, std::string_view text) {
    Stream& s = stream == stderr ? err : out;
    if (IsAscii(text)) Emit(s, text);
    else Emit(s, mdlCommon::ValidUtf8(text));
}

void PrintBytes(std::string_view bytes) { Emit(out, bytes); }

bool StdoutReached(std::string& reason) {
    Flush(out);
    if (!out.failed) return true;
    reason = out.error ? std::strerror(out.error) : "";
#ifdef _WIN32
    if (!out.error) reason = "the console refused it";
#endif
    return false;
}

}  // namespace botinfo
