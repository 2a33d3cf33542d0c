// Start-up time: from CreateProcess to the window being visible, and to the program waiting
// for input with its window painted, for three programs in turn in the same run: kolvane.exe
// on a bot file (the shell verb's command line), the same window with nothing of kolvane's
// own work (same_window.exe, the floor) and a program that only shows an empty window.
// Prints the figures and kolvane's ratios to the other two; checks nothing.
//   bench_startup.exe KOLVANE.exe SAME.exe EMPTY.exe BOTFILE [RUNS]
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "launch.h"
#include "timing.h"
#include "window/caption.h"

namespace {

constexpr DWORD kTimeout = 30000;
constexpr int kWarmup = 3;

using bench::Median;
using bench::Now;

struct Times {
    double visible = -1;  // ms until the window is visible; negative when it never came
    double idle = -1;     // ms until the program, window painted, waits for input
};

// When the last call of CreateProcess began. A start that Wine fails at once is made again
// inside Start, 200 ms later (a few times in some 10,000 starts): the clock starts with the
// try that worked, so neither the failed try nor the pause is timed.
double tryStart = 0;

BOOL CreateProcessTimed(wchar_t* commandLine, BOOL inheritHandles, STARTUPINFOW* startup,
                        PROCESS_INFORMATION* process) {
    tryStart = Now();
    return CreateProcessW(nullptr, commandLine, nullptr, nullptr, inheritHandles, 0, nullptr,
                          nullptr, startup, process);
}

Times TimeToWindow(const std::wstring& line, const wchar_t* title) {
    Times t;
    winlaunch::Process p = winlaunch::Start(line, CreateProcessTimed);
    if (!p) return t;
    const double start = tryStart;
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

struct Program {
    const char* label;
    std::wstring line;
    const wchar_t* title;
    std::vector<double> visible, idle;  // one per measured round
};

enum { kKolvane, kSame, kEmpty };

// The order of the three in each round, in turn: every program comes first, second and last
// equally often, and right after each of the other two equally often (across the ends of
// rounds too), so that neither its place in a round nor the program that ran just before it
// favours one.
constexpr int kOrders[][3] = {
    {kKolvane, kSame, kEmpty}, {kKolvane, kEmpty, kSame}, {kEmpty, kSame, kKolvane},
    {kSame, kKolvane, kEmpty}, {kSame, kEmpty, kKolvane}, {kEmpty, kKolvane, kSame},
};

// kolvane's time over the other program's: the ratio of the medians, and the median of the
// ratios within each round.
double RatioOfMedians(const std::vector<double>& a, const std::vector<double>& b) {
    return Median(a) / Median(b);
}

double MedianOfRatios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size(); ++i) r.push_back(a[i] / b[i]);
    return Median(r);
}

void PrintRatios(const Program& k, const Program& other, double visibleTarget) {
    printf("  to visible      : ratio of medians %.3f (target <= %.2f), median of run ratios %.3f\n",
           RatioOfMedians(k.visible, other.visible), visibleTarget,
           MedianOfRatios(k.visible, other.visible));
    printf("  to painted, idle: ratio of medians %.3f, median of run ratios %.3f\n",
           RatioOfMedians(k.idle, other.idle), MedianOfRatios(k.idle, other.idle));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        fwprintf(stderr, L"usage: bench_startup KOLVANE.exe SAME.exe EMPTY.exe BOTFILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 5 ? _wtoi(argv[5]) : 30;
    std::array<Program, 3> programs{{
        {"kolvane.exe",
         winlaunch::Quoted(argv[1]) + L" " + winlaunch::Quoted(std::wstring(L" ") + argv[4]),
         frmMain::kCaption, {}, {}},
        {"same window", winlaunch::Quoted(argv[2]), frmMain::kCaption, {}, {}},
        {"empty window", winlaunch::Quoted(argv[3]), L"Empty Window", {}, {}},
    }};
    for (int round = 0; round < kWarmup + runs; ++round) {
        for (int k : kOrders[round % std::size(kOrders)]) {
            Program& p = programs[k];
            Times t = TimeToWindow(p.line, p.title);
            if (t.visible < 0) {
                fprintf(stderr, "bench_startup: the window of %s did not come up\n", p.label);
                return 1;
            }
            if (round < kWarmup) continue;
            p.visible.push_back(t.visible);
            p.idle.push_back(t.idle);
        }
    }
    printf("start-up, %d runs each (after %d warm-up), in turn\n", runs, kWarmup);
    printf("  %-13s  to visible: median     min     max   to painted, idle: median\n", "");
    for (const Program& p : programs) {
        auto [min, max] = std::minmax_element(p.visible.begin(), p.visible.end());
        printf("  %-13s  %18.2f ms %7.2f %7.2f  %21.2f ms\n", p.label, Median(p.visible), *min,
               *max, Median(p.idle));
    }
    printf("kolvane.exe against the empty window:\n");
    PrintRatios(programs[kKolvane], programs[kEmpty], 1.10);
    printf("kolvane.exe against the same window with nothing else (its floor):\n");
    PrintRatios(programs[kKolvane], programs[kSame], 1.03);
    return 0;
}
