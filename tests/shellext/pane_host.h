// The preview pane's host for the tests: a window of ours standing in for Explorer's
// preview pane, a frame that keeps the keys it is handed, and the pane read back from the
// screen and checked against the window's layout at a DPI.
#pragma once

#include <windows.h>

#include <shobjidl.h>

#include <string>
#include <vector>

#include "bot/bot_info.h"
#include "glyphs/name_render.h"
#include "preview/layout.h"

namespace explorer {

// A visible top-level window without a frame, in front, of its own background colour.
HWND MakeHost(int x, int y, int width, int height);

// The host's part of the conversation: it keeps every key it is handed and answers each
// with `answer`. The test owns it; refs only tells who holds it.
class Frame final : public IPreviewHandlerFrame {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetWindowContext(PREVIEWHANDLERFRAMEINFO* info) override;
    STDMETHODIMP TranslateAccelerator(MSG* msg) override;

    ULONG refs = 1;
    HRESULT answer = S_OK;
    std::vector<MSG> keys;
};

// A window's client area as it is on the screen.
mdlPaint::RgbImage Capture(HWND window);

mdlPaint::Rgb RgbOf(COLORREF c);

// The record the reader makes of these bytes.
mdlBot::BotRecord RecordOf(const std::string& bytes);

// Where the window has control id at dpi, in its client area; the name strip inside
// Picture1's 2-pixel sunken edge.
frmMain::PixelRect WindowPlace(int id, int dpi);

// Where a pane of this rectangle shows the window's client area at dpi: centred, or at the
// top-left corner when the pane is smaller.
POINT Origin(const RECT& pane, int dpi);

// The pane's name strip is, pixel for pixel, the window's strip at dpi for bot.
void ExpectStrip(const mdlPaint::RgbImage& pane, POINT origin, const mdlBot::BotRecord& bot,
                 int dpi);

// The colour label's swatch: its left and right ends, inside the border and away from the
// centred caption, are all of the colour.
void ExpectSwatch(const mdlPaint::RgbImage& pane, POINT origin, int id, COLORREF color, int dpi);

// The colour of the window's table for c, system colours resolved.
COLORREF TableColor(mdlBot::ColorIndex c);

}  // namespace explorer
