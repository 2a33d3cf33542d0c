// Starting a Windows program with an exact command line and finding its window; shared by
// the window tests, the start-up benchmark and winrun.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "text/utf.h"

namespace winlaunch {

// A started process; ends it on destruction if it is still running.
class Process {
public:
    Process() = default;
    explicit Process(const PROCESS_INFORMATION& pi) : pi_(pi) {}
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    ~Process();

    explicit operator bool() const { return pi_.hProcess != nullptr; }
    HANDLE handle() const { return pi_.hProcess; }
    DWORD id() const { return pi_.dwProcessId; }
    DWORD threadId() const { return pi_.dwThreadId; }
    bool Running() const;
    // The exit code, or no value if the process is still running after timeoutMs.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs) const;

private:
    void Close();
    PROCESS_INFORMATION pi_{};
};

// CreateProcessW(NULL, commandLine, ...) with these start-up details: the program gets
// exactly this command line. Under Wine a start now and then fails at once: the new process
// is gone some 5 ms in, before the program's first instruction, and CreateProcess says
// ERROR_INTERNAL_ERROR. Such a start is made again, kStartTries times at most in all, and
// each time is logged as the tests' launcher logs its own starts made again: a line in the
// file $KOLVANE_WINE_RETRIES names, or on standard error without it. False, with
// GetLastError's code, when the program was not started. `create` stands in for
// CreateProcessW in the tests.
constexpr int kStartTries = 3;
using CreateProcessCall = BOOL (*)(wchar_t* commandLine, BOOL inheritHandles,
                                   STARTUPINFOW* startup, PROCESS_INFORMATION* process);
bool StartProcess(const std::wstring& commandLine, bool inheritHandles, STARTUPINFOW& startup,
                  PROCESS_INFORMATION& process, CreateProcessCall create = nullptr);

// StartProcess with no handles handed over.
Process Start(const std::wstring& commandLine, CreateProcessCall create = nullptr);

// The visible top-level window titled `title` of process `pid`, or null.
HWND FindProcessWindow(DWORD pid, const wchar_t* title);

// Waits until the process shows such a window; null if it ends first or timeoutMs passes.
HWND WaitForWindow(const Process& process, const wchar_t* title, DWORD timeoutMs);

// The text of a window of another process (a control's caption, an edit box's text); it
// gives up on a window that does not answer within 5 s.
std::wstring WindowText(HWND hwnd);

// "text" between double quotes.
std::wstring Quoted(const std::wstring& text);

// The folder of the running program, without a trailing backslash.
std::wstring OwnFolder();

// Windows wide text from UTF-8 and back (for paths handed over on a command line): the
// core's conversions, under the short names the tests use.
inline std::wstring Wide(const std::string& utf8) { return mdlCommon::WideFromUtf8(utf8); }
inline std::string Utf8(const std::wstring& wide) { return mdlCommon::Utf8FromWide(wide); }

}  // namespace winlaunch
