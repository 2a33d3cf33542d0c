// Start-up time: from CreateProcess to the window being visible, for kolvane.exe on a bot
// file (the shell verb's command line) and for a program that only shows an empty window,
// alternating in the same run; and, for a second look, to the program waiting for input
// with its window painted. Prints the figures; checks nothing.
//   bench_startup.exe KOLVANE.exe EMPTY.exe BOTFILE [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "launch.h"
#include "window/control_ids.h"

namespace {

constexpr DWORD kTimeout = 30000;

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Times {
    double visible = -1;  // ms until the window is visible; negative when it never came
    double idle = -1;     // ms until the program, window painted, waits for input
};

Times TimeToWindow(const std::wstring& line, const wchar_t* title) {
    Times t;
    double start = Now();
    winlaunch::Process p = winlaunch::Start(line);
    if (!p) return t;
    HWND w = nullptr;
    while (!(w = winlaunch::FindProcessWindow(p.id(), title))) {
        if (!p.Running() || Now() - start > kTimeout / 1000.0) return t;
        Sleep(0);
    }
    t.visible = (Now() - start) * 1000;
    WaitForInputIdle(p.handle(), kTimeout);
    t.idle = (Now() - start) * 1000;
    PostMessageW(w, WM_CLOSE, 0, 0);
    p.WaitForExit(kTimeout);
    return t;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        fwprintf(stderr, L"usage: bench_startup KOLVANE.exe EMPTY.exe BOTFILE [RUNS]\n");
        return 2;
    }
    int runs = argc > 4 ? _wtoi(argv[4]) : 31;
    std::wstring kolvane =
        winlaunch::Quoted(argv[1]) + L" " + winlaunch::Quoted(std::wstring(L" ") + argv[3]);
    std::wstring empty = winlaunch::Quoted(argv[2]);
    const int warmup = 3;
    std::vector<double> k, e, ratios, kIdle, eIdle, idleRatios;
    for (int i = 0; i < warmup + runs; ++i) {
        // Alternate which goes first, so that neither always runs right after the other.
        Times a, b;
        if (i % 2 == 0) {
            a = TimeToWindow(kolvane, frmMain::kCaption);
            b = TimeToWindow(empty, L"Empty Window");
        } else {
            b = TimeToWindow(empty, L"Empty Window");
            a = TimeToWindow(kolvane, frmMain::kCaption);
        }
        if (a.visible < 0 || b.visible < 0) {
            fwprintf(stderr, L"bench_startup: a window did not come up\n");
            return 1;
        }
        if (i < warmup) continue;
        k.push_back(a.visible);
        e.push_back(b.visible);
        ratios.push_back(a.visible / b.visible);
        kIdle.push_back(a.idle);
        eIdle.push_back(b.idle);
        idleRatios.push_back(a.idle / b.idle);
    }
    auto [kMin, kMax] = std::minmax_element(k.begin(), k.end());
    auto [eMin, eMax] = std::minmax_element(e.begin(), e.end());
    printf("start-up, %d runs each (after %d warm-up), alternating\n", runs, warmup);
    printf("to a visible window:\n");
    const char* row = "  %-21s: median %7.2f ms  (min %.2f, max %.2f)\n";
    printf(row, "kolvane.exe", Median(k), *kMin, *kMax);
    printf(row, "empty window", Median(e), *eMin, *eMax);
    printf("  ratio of medians     : %.3f   (target <= 1.10)\n", Median(k) / Median(e));
    printf("  median of run ratios : %.3f\n", Median(ratios));
    printf("to the window painted and the program waiting for input:\n");
    printf("  kolvane.exe          : median %7.2f ms\n", Median(kIdle));
    printf("  empty window         : median %7.2f ms\n", Median(eIdle));
    printf("  ratio of medians     : %.3f\n", Median(kIdle) / Median(eIdle));
    printf("  median of run ratios : %.3f\n", Median(idleRatios));
    return 0;
}
