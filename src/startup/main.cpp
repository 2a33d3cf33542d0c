// kolvane.exe: creating frmMain runs the whole start-up sequence; then the window's events.
#include <windows.h>

#include "startup/form_load.h"
#include "window/frm_main.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND form = frmMain::Load(instance, frmMain::Form_Load);
    MSG msg;
    if (!form) {
        // Unloaded during its load (no argument): its quit message is waiting. Otherwise
        // the window could not be made.
        return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)
                   ? static_cast<int>(msg.wParam)
                   : 1;
    }
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        if (frmMain::PreviewMessage(form, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got < 0 ? 1 : static_cast<int>(msg.wParam);
}
