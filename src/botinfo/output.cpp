#include "output.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "text/utf.h"
#endif

namespace botinfo {

#ifdef _WIN32

void SetUpOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

// The console behind stream, or null when it goes to a file, a pipe or nowhere.
HANDLE ConsoleOf(std::FILE* stream) {
    HANDLE h = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return nullptr;
    return h;
}

// Set when the console refused some of standard output.
bool consoleFailed = false;

// Older consoles refuse one large WriteConsoleW; pieces of this many UTF-16 units always go.
constexpr std::size_t kConsolePiece = 8192;

}  // namespace

void Print(std::FILE* stream, std::string_view text) {
    HANDLE console = ConsoleOf(stream);
    if (!console) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    std::fflush(stream);
    const std::wstring wide = mdlCommon::WideFromUtf8(text);
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t n = std::min(kConsolePiece, wide.size() - at);
        // A pair of surrogates stays in one piece.
        if (at + n < wide.size() && IS_HIGH_SURROGATE(wide[at + n - 1])) --n;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, DWORD(n), &written, nullptr) ||
            written == 0) {
            if (stream == stdout) consoleFailed = true;
            return;
        }
        at += written;
    }
}

#else

void SetUpOutput() {}

void Print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

#endif

bool StdoutReached(std::string& reason) {
    const int error = std::fflush(stdout) == 0 ? 0 : errno;
#ifdef _WIN32
    if (consoleFailed) return reason = "the console refused it", false;
#endif
    if (error == 0 && !std::ferror(stdout)) return true;
    reason = error ? std::strerror(error) : "";
    return false;
}

}  // namespace botinfo
