// winrun: starts a Windows program with an exact argument text, which `wine prog args`
// cannot do (it rebuilds the command line from the Linux arguments). The argument text
// arrives here as one argument and goes on unchanged after the program's quoted path:
//   wine winrun.exe [--dpi N] [--shot FILE.bmp] PROGRAM ARGUMENT-TEXT
// Without --shot it waits for the program and returns its exit code. With --shot it waits
// for kolvane's window, saves it as it is on the screen to FILE.bmp, closes it and returns
// the program's exit code. With --dpi the program runs at N DPI (Wine's LogPixels is N
// until it ends, then as it was).
//   wine winrun.exe --desktop        returns once Wine's desktop is up
//   wine winrun.exe --hold-desktop   keeps it up until the process is ended
// Wine closes its desktop a second after the last program that uses it has ended, and
// every program after that waits for a new one: the scripts that run many short programs
// in a row hold it.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "launch.h"
#include "prefix_dpi.h"
#include "screen_bmp.h"
#include "window/caption.h"

namespace {

constexpr DWORD kWindowTimeout = 30000;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"--desktop") return GetDesktopWindow() ? 0 : 1;
    if (argc == 2 && std::wstring(argv[1]) == L"--hold-desktop") {
        if (!GetDesktopWindow()) return 1;
        Sleep(INFINITE);
    }
    std::wstring shot;
    DWORD dpi = 0;
    int first = 1;
    for (; first + 1 < argc; first += 2) {
        std::wstring option = argv[first];
        if (option == L"--shot") shot = argv[first + 1];
        else if (option == L"--dpi") dpi = wcstoul(argv[first + 1], nullptr, 10);
        else break;
    }
    if (argc - first != 2 || (first > 1 && shot.empty() && dpi == 0)) {
        fwprintf(stderr, L"usage: winrun [--dpi N] [--shot FILE.bmp] PROGRAM ARGUMENT-TEXT\n");
        return 2;
    }
    std::optional<winlaunch::PrefixDpi> atDpi;
    if (dpi != 0 && !atDpi.emplace(dpi).ok()) {
        fwprintf(stderr, L"winrun: cannot set the DPI to %lu\n", dpi);
        return 2;
    }
    std::wstring line = winlaunch::Quoted(argv[first]) + L" " + argv[first + 1];
    winlaunch::Process process = winlaunch::Start(line);
    if (!process) {
        fwprintf(stderr, L"winrun: cannot start %ls\n", argv[first]);
        return 2;
    }
    if (!shot.empty()) {
        HWND window = winlaunch::WaitForWindow(process, frmMain::kCaption, kWindowTimeout);
        if (!window) {
            fwprintf(stderr, L"winrun: no window came up\n");
            return 3;
        }
        WaitForInputIdle(process.handle(), 5000);
        // The window as it is on the screen, frame and all.
        if (!winlaunch::SaveScreenshot(shot, window, winlaunch::ShotOf::kWholeWindow)) {
            fwprintf(stderr, L"winrun: cannot write %ls\n", shot.c_str());
            return 3;
        }
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    std::optional<DWORD> code = process.WaitForExit(INFINITE);
    return code ? static_cast<int>(*code) : 3;
}
