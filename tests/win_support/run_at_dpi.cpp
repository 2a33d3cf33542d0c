#include "win_support/run_at_dpi.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "launch.h"
#include "prefix_dpi.h"

namespace win_test {

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

std::optional<int> DpiArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--dpi") return std::atoi(argv[i + 1]);
    return std::nullopt;
}

std::optional<int> RunAgainUnlessAt(int dpi, const char* name, const wchar_t* marker) {
    if (ScreenDpi() == dpi) return std::nullopt;
    if (GetEnvironmentVariableW(marker, nullptr, 0) != 0) {
        fprintf(stderr, "%s: started at %d DPI for %d\n", name, ScreenDpi(), dpi);
        return 1;
    }
    winlaunch::PrefixDpi at(static_cast<DWORD>(dpi));
    if (!at.ok()) {
        fprintf(stderr, "%s: cannot set the prefix's DPI to %d\n", name, dpi);
        return 1;
    }
    SetEnvironmentVariableW(marker, L"1");
    winlaunch::Process again = winlaunch::Start(GetCommandLineW());
    if (!again) {
        fprintf(stderr, "%s: cannot start itself again\n", name);
        return 1;
    }
    std::optional<DWORD> code = again.WaitForExit(INFINITE);
    return code ? static_cast<int>(*code) : 1;
}

}  // namespace win_test
