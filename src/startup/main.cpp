// kolvane.exe: creating frmMain runs the whole start-up sequence; then the window's events.
#include <windows.h>

#include "startup/form_load.h"
#include "window/frm_main.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return frmMain::Run(instance, frmMain::Form_Load);
}
