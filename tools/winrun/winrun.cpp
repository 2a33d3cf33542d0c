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
#include <vector>

#include "launch.h"
#include "prefix_dpi.h"
#include "window/control_ids.h"

namespace {

constexpr DWORD kWindowTimeout = 30000;
constexpr DWORD kPaintSettle = 500;

bool SaveBmp(const std::wstring& path, HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    int stride = (w * 3 + 3) & ~3;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;  // bottom-up, as a BMP file stores it
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = stride * h;
    std::vector<BYTE> pixels(info.biSizeImage);
    GetDIBits(mem, bmp, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    bool ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&info, sizeof info, 1, out) == 1 &&
              fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return fclose(out) == 0 && ok;
}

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
        SetCursorPos(0, 0);
        Sleep(kPaintSettle);
        if (!SaveBmp(shot, window)) {
            fwprintf(stderr, L"winrun: cannot write %ls\n", shot.c_str());
            return 3;
        }
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    std::optional<DWORD> code = process.WaitForExit(INFINITE);
    return code ? static_cast<int>(*code) : 3;
}
