// The preview pane: a child window in Explorer's preview pane that shows the bot as the
// preview window does (the name strip, the four colour labels on their swatches, skill,
// skin and QW skin, at the window's places), centred in the pane, or from its top-left
// corner when the pane is smaller. It is a pane, not the passive viewer: clicks and keys
// change nothing and never close it.
//
// The pane draws everything itself, in WM_PAINT and WM_PRINTCLIENT, so a capture of it is
// exactly what it shows. Its state lives with the window (GWLP_USERDATA).
#pragma once

#include <windows.h>

#include "bot/bot_info.h"

namespace shellext {

// The pane's own background and the captions' colour: what the host gives through
// IPreviewHandlerVisuals, else those of the window (COLOR_BTNFACE, COLOR_WINDOWTEXT).
struct PaneColors {
    COLORREF background;
    COLORREF text;
};
PaneColors WindowColors();

// Makes the pane, a child of parent covering rect (in parent's client area), showing bot.
// Null when it cannot be made.
HWND CreatePane(HWND parent, const RECT& rect, const mdlBot::BotRecord& bot,
                const PaneColors& colors);

// Moves the pane to rect in parent (which may be a new parent).
void PlacePane(HWND pane, HWND parent, const RECT& rect);

void SetPaneBot(HWND pane, const mdlBot::BotRecord& bot);
void SetPaneColors(HWND pane, const PaneColors& colors);

// Removes the pane's window class when the DLL is unloaded, so that no class outlives the
// code of its window procedure.
void UnregisterPaneClass();

}  // namespace shellext
