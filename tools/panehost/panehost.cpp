// panehost: shows a bot file in the shell extension's preview pane, hosted as Explorer's
// preview pane hosts it, in a window of its own. The DLL is loaded from its path and asked
// for its class directly, so nothing is registered.
//   wine panehost.exe [--shot FILE.bmp] DLL BOT-FILE
// Without --shot the window stays until it is closed, and the pane follows its size. With
// --shot the pane is saved as it is on the screen to FILE.bmp and the program ends. Like
// Explorer it is aware of each monitor's DPI, so the pane shows at the prefix's DPI
// (winrun --dpi N starts it at another).
#include <windows.h>

#include <shlwapi.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "screen_bmp.h"
#include "shellext/class_ids.h"

namespace {

constexpr wchar_t kTitle[] = L"kolvane preview pane";
constexpr int kWidth = 420, kHeight = 200;  // the client area at 96 DPI: a preview pane's size

IPreviewHandler* gHandler = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE:
        if (gHandler) {
            const RECT r{0, 0, LOWORD(lp), HIWORD(lp)};
            gHandler->SetRect(&r);
        }
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND MakeWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"kolvane.PaneHost";
    RegisterClassExW(&wc);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT outer{0, 0, MulDiv(kWidth, dpi, 96), MulDiv(kHeight, dpi, 96)};
    AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return CreateWindowExW(0, wc.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, 40, 40,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

// The preview handler from the DLL's class object, as COM would make it.
IPreviewHandler* LoadHandler(const wchar_t* dllPath) {
    HMODULE dll = LoadLibraryW(dllPath);
    if (!dll) return nullptr;
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
    IClassFactory* factory = nullptr;
    if (!get || FAILED(get(shellext::kPreviewHandlerClsid, __uuidof(IClassFactory),
                           reinterpret_cast<void**>(&factory))))
        return nullptr;
    IPreviewHandler* handler = nullptr;
    factory->CreateInstance(nullptr, __uuidof(IPreviewHandler),
                            reinterpret_cast<void**>(&handler));
    factory->Release();
    return handler;
}

// Initialize with a stream on the file, the colours of a preview pane, and the window.
bool Preview(IPreviewHandler* handler, const wchar_t* file, HWND window) {
    IStream* stream = nullptr;
    if (FAILED(SHCreateStreamOnFileEx(file, STGM_READ | STGM_SHARE_DENY_WRITE,
                                      FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream)))
        return false;
    IInitializeWithStream* init = nullptr;
    bool ok = SUCCEEDED(handler->QueryInterface(__uuidof(IInitializeWithStream),
                                                reinterpret_cast<void**>(&init))) &&
              SUCCEEDED(init->Initialize(stream, STGM_READ));
    if (init) init->Release();
    stream->Release();
    IPreviewHandlerVisuals* visuals = nullptr;
    if (SUCCEEDED(handler->QueryInterface(__uuidof(IPreviewHandlerVisuals),
                                          reinterpret_cast<void**>(&visuals)))) {
        visuals->SetBackgroundColor(GetSysColor(COLOR_WINDOW));
        visuals->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        visuals->Release();
    }
    RECT client{};
    GetClientRect(window, &client);
    return ok && SUCCEEDED(handler->SetWindow(window, &client)) &&
           SUCCEEDED(handler->DoPreview());
}

// Per-monitor DPI awareness, version 2, as Explorer has it; looked up, as Windows 7 lacks it.
void AwareOfDpiAsExplorerIs() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    auto set = reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set) set(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    AwareOfDpiAsExplorerIs();
    std::wstring shot;
    int first = 1;
    if (argc > 2 && std::wstring(argv[1]) == L"--shot") {
        shot = argv[2];
        first = 3;
    }
    if (argc - first != 2) {
        fwprintf(stderr, L"usage: panehost [--shot FILE.bmp] DLL BOT-FILE\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = MakeWindow();
    gHandler = LoadHandler(argv[first]);
    if (!window || !gHandler) {
        fwprintf(stderr, L"panehost: cannot load the preview handler from %ls\n", argv[first]);
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    if (!Preview(gHandler, argv[first + 1], window)) {
        fwprintf(stderr, L"panehost: cannot preview %ls\n", argv[first + 1]);
        return 1;
    }
    int code = 0;
    if (!shot.empty()) {
        // The pane, which fills the client area.
        if (!winlaunch::SaveScreenshot(shot, window, winlaunch::ShotOf::kClientArea)) {
            fwprintf(stderr, L"panehost: cannot write %ls\n", shot.c_str());
            code = 3;
        }
        DestroyWindow(window);
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    gHandler->Unload();
    gHandler->Release();
    CoUninitialize();
    return code;
}
