#include "launch.h"

#include <cstdio>
#include <vector>

namespace winlaunch {

Process::Process(Process&& other) noexcept : pi_(other.pi_) { other.pi_ = {}; }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Close();
        pi_ = other.pi_;
        other.pi_ = {};
    }
    return *this;
}

Process::~Process() { Close(); }

void Process::Close() {
    if (!pi_.hProcess) return;
    if (Running()) {
        TerminateProcess(pi_.hProcess, 99);
        WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
    pi_ = {};
}

bool Process::Running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Process::WaitForExit(DWORD timeoutMs) const {
    if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

namespace {

BOOL CallCreateProcess(wchar_t* commandLine, BOOL inheritHandles, STARTUPINFOW* startup,
                       PROCESS_INFORMATION* process) {
    return CreateProcessW(nullptr, commandLine, nullptr, nullptr, inheritHandles, 0, nullptr,
                          nullptr, startup, process);
}

// One line to the launcher's log ($KOLVANE_WINE_RETRIES, a Linux path, which Wine opens
// through \\?\unix), or to standard error.
void LogStartAgain(const std::wstring& commandLine, DWORD error, int nextTry) {
    char text[96];
    snprintf(text, sizeof text, ": CreateProcess failed at once (error %lu); started again (%d of %d)\n",
             error, nextTry, kStartTries);
    const std::string line = "winlaunch: " + Utf8(commandLine) + text;
    wchar_t path[32768];
    const DWORD n = GetEnvironmentVariableW(L"KOLVANE_WINE_RETRIES", path, 32768);
    if (n == 0 || n >= 32768) {
        fputs(line.c_str(), stderr);
        return;
    }
    std::wstring file = L"\\\\?\\unix" + std::wstring(path, n);
    for (wchar_t& c : file)
        if (c == L'/') c = L'\\';
    HANDLE log = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (log == INVALID_HANDLE_VALUE ||
        !WriteFile(log, line.data(), DWORD(line.size()), &written, nullptr))
        fputs(line.c_str(), stderr);
    if (log != INVALID_HANDLE_VALUE) CloseHandle(log);
}

}  // namespace

bool StartProcess(const std::wstring& commandLine, bool inheritHandles, STARTUPINFOW& startup,
                  PROCESS_INFORMATION& process, CreateProcessCall create) {
    if (!create) create = CallCreateProcess;
    for (int tries = 1;; ++tries) {
        // CreateProcessW may write into the command line.
        std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
        line.push_back(L'\0');
        if (create(line.data(), inheritHandles, &startup, &process)) return true;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || tries == kStartTries) {
            SetLastError(error);
            return false;
        }
        LogStartAgain(commandLine, error, tries + 1);
        Sleep(200);
    }
}

Process Start(const std::wstring& commandLine, CreateProcessCall create) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!StartProcess(commandLine, false, si, pi, create)) return {};
    return Process(pi);
}

namespace {

struct Search {
    DWORD pid;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != s->pid || !IsWindowVisible(hwnd)) return TRUE;
    wchar_t text[256];
    GetWindowTextW(hwnd, text, 256);
    if (std::wstring(text) != s->title) return TRUE;
    s->found = hwnd;
    return FALSE;
}

}  // namespace

HWND FindProcessWindow(DWORD pid, const wchar_t* title) {
    Search s{pid, title, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND WaitForWindow(const Process& process, const wchar_t* title, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (HWND w = FindProcessWindow(process.id(), title)) return w;
        if (!process.Running() || GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(1);
    }
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L"\\/"));
}

std::wstring WindowText(HWND hwnd) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &got);
    text.resize(got);
    return text;
}

}  // namespace winlaunch
