#include "botinfo/run_botinfo.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "launch.h"

namespace botinfo_test {
namespace {

// One argument as the C runtime's command-line parser gives it back: between double quotes
// when it is empty or holds a blank, a tab or a quote; a quote and the backslashes before
// it, or before the closing quote, escaped.
std::wstring Argument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::string Slurp(const std::string& path) {
    HANDLE f = CreateFileW(winlaunch::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(f, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
    CloseHandle(f);
    return bytes;
}

// The output streams go to files, as a script's redirections send them.
Outcome RunBotinfo(const std::vector<std::string>& args, const char* stdoutTo) {
    static int runs = 0;
    const std::string stem = testing::TempDir() + "botinfo_" +
                             std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++runs);
    const std::string outPath = stdoutTo ? stdoutTo : stem + ".out", errPath = stem + ".err";
    std::wstring line = Argument(winlaunch::Wide(BOTINFO_PATH));
    for (const std::string& a : args) line += L" " + Argument(winlaunch::Wide(a));

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    si.hStdOutput = Inheritable(winlaunch::Wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    si.hStdError = Inheritable(winlaunch::Wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION pi{};
    Outcome outcome;
    // No CREATE_NO_WINDOW: with it Wine gives the child a console of its own in place of
    // these handles.
    if (winlaunch::StartProcess(line, true, si, pi)) {
        DWORD code = 0;
        if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(pi.hProcess, &code))
            outcome.status = int(code);
        else
            TerminateProcess(pi.hProcess, 99), WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!stdoutTo) {
        outcome.out = Slurp(outPath);
        DeleteFileW(winlaunch::Wide(outPath).c_str());
    }
    outcome.err = Slurp(errPath);
    DeleteFileW(winlaunch::Wide(errPath).c_str());
    return outcome;
}

}  // namespace botinfo_test
