// frmMain, the preview window: its controls, the key preview and the close handlers.
//
// The window lays itself out from the twips of preview/layout.h at the DPI of its monitor
// when it is made, and again at the new DPI when it moves to a monitor of another
// (WM_DPICHANGED, with the name strip painted again from BotInfo).
//
// The window's state lives in the window (its GWLP_USERDATA); the only module-level data
// of the program are BotInfo and GlyphTable.
#pragma once

#include <windows.h>

#include <cstdint>

#include "preview/layout.h"
#include "window/show_color.h"

namespace frmMain {

// The window's load step, run during its creation: the window is hidden and every control
// is in place. It may unload the window.
using LoadHandler = void (*)(HWND form);

// Creates frmMain, hidden, and runs onLoad from its creation. Returns null when the window
// did not outlive its creation (onLoad unloaded it, or it could not be made).
HWND Load(HINSTANCE instance, LoadHandler onLoad);

// Centres the window on the screen, shows it (not modal) and repaints it at once.
void Show(HWND form);

// Form_Unload, then the window and its controls are destroyed and the message loop ends
// with exit code 0. An unload while the window is already unloading does nothing.
void Unload(HWND form);

// For the message loop, before TranslateMessage. Tab and Shift+Tab move the focus among
// the controls that take it; a character typed into any control goes to the window first
// (the key preview). True when the message is done with and must not be dispatched.
bool PreviewMessage(HWND form, MSG& msg);

// The program's life: Load, then the window's events until it is unloaded. Returns the exit
// code: 0 once the window is closed (or was unloaded during its load), 1 when it could not
// be made.
int Run(HINSTANCE instance, LoadHandler onLoad);

// A control by its ID (picName too, which lies inside Picture1); null for an unknown ID.
HWND Control(HWND form, int id);

// A control and what it shows, by its ID, which must be one of the layout's.
ShownControl& ShownControlOf(HWND form, int id);

// Copies BotInfo into the colour labels, the skill and skin labels and the QW skin box.
void FillPreview(HWND form);

// The event handlers. Each unloads the window; none looks at its argument. Form_Unload lets
// the unload go ahead (Cancel stays 0).
void Form_Click(HWND form);
void Form_KeyPress(HWND form, std::int16_t KeyAscii);
void Form_LostFocus(HWND form);
void Form_Unload(HWND form, std::int16_t& Cancel);
void lblBotPreview_Click(HWND form, std::int16_t Index);
void picName_Click(HWND form);
void txtQWSkin_Click(HWND form);

}  // namespace frmMain
