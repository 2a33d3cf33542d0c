// The floor of kolvane's start-up: frmMain itself, made by the window's own code from the
// same layout table (its 18 controls, their fonts and fixed captions, the icon and the
// manifest), with none of kolvane's own work: no registration, no glyph table, no command
// line, no file, no name painted, no labels filled, and no glyph sheet in picGrid. Its load
// step only shows the window.
#include <windows.h>

#include "glyphs/glyph_sheet_bytes.h"
#include "window/frm_main.h"

// This program carries no glyph sheet: picGrid gets no picture. The linker takes this
// definition, so the core's built-in sheet is never linked in (were it, the link would fail
// on the second definition rather than measure the wrong window).
std::span<const std::uint8_t> mdlPaint::GlyphSheetBmp() { return {}; }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return frmMain::Run(instance, frmMain::Show);
}
