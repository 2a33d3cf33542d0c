// The preview handler: Explorer's preview pane (Alt+P) shows the bot in a pane of ours.
//
// Initialize (IInitializeWithStream) keeps the stream; SetWindow and SetRect say where the
// pane goes; DoPreview reads the bot and makes the pane (or shows the bot anew in it);
// Unload destroys the pane and lets the stream go. Keys the pane does not use (all of
// them) go to the host's IPreviewHandlerFrame. The host's background and text colours
// (IPreviewHandlerVisuals) colour the pane. Nothing assumes the host's process: in the
// preview host (prevhost.exe) the parent window belongs to Explorer.
#pragma once

#include <windows.h>

namespace shellext {

// A new preview handler's interface riid in *ppv.
HRESULT CreatePreviewHandler(REFIID riid, void** ppv);

}  // namespace shellext
