// kolvane.exe with every registry call refused, as for a user who may not write under
// HKEY_CLASSES_ROOT: the same window, start-up sequence and message loop. The shell tests
// start it with exact command lines.
#include <windows.h>

#include "startup/form_load.h"
#include "window/frm_main.h"

namespace {

LONG WINAPI CreateDenied(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY,
                         LPDWORD) {
    return ERROR_ACCESS_DENIED;
}
LONG WINAPI OpenDenied(HKEY, LPCSTR, DWORD, REGSAM, PHKEY) { return ERROR_ACCESS_DENIED; }
LONG WINAPI SetDenied(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD) {
    return ERROR_ACCESS_DENIED;
}
// The handle is still 0: no key was ever opened.
LONG WINAPI CloseDenied(HKEY) { return ERROR_INVALID_HANDLE; }

void LoadWithoutRegistryRights(HWND form) {
    frmMain::Form_Load(form, {CreateDenied, OpenDenied, SetDenied, CloseDenied});
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return frmMain::Run(instance, LoadWithoutRegistryRights);
}
