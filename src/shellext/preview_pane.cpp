#include "shellext/preview_pane.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "glyphs/name_render.h"
#include "preview/bot_view.h"
#include "shellext/com_base.h"
#include "shellext/pane_layout.h"
#include "win32/color.h"
#include "win32/dib_section.h"
#include "win32/dpi.h"
#include "win32/font.h"
#include "win32/text.h"
#include "win32/window_state.h"

namespace shellext {
namespace {

constexpr wchar_t kClassName[] = L"kolvane.PreviewPane";

struct Pane {
    mdlBot::BotRecord bot;
    preview::BotView view;  // of bot
    PaneColors colors{};
    int dpi = 0;  // what layout and fonts were made for
    PaneLayout layout;
    win32::Fonts fonts;
    std::vector<std::uint8_t> strip;  // the name strip, 32-bit top-down, at the layout's size
    int stripWidth = 0, stripHeight = 0;
};

Pane* PaneOf(HWND pane) { return win32::StateOf<Pane>(pane); }

const PanePart* PartOf(const Pane& p, frmMain::ControlKind kind) {
    for (const PanePart& part : p.layout.parts)
        if (part.kind == kind) return &part;
    return nullptr;
}

// The name strip's pixels for the current layout, as the window's strip shows them.
void RenderStrip(Pane& p) {
    p.strip.clear();
    p.stripWidth = p.stripHeight = 0;
    const PanePart* part = PartOf(p, frmMain::ControlKind::Strip);
    const mdlPaint::IndexedImage* sheet = mdlPaint::BuiltInGlyphSheet();
    if (!part || !sheet) return;
    std::optional<mdlPaint::RgbImage> strip = mdlPaint::RenderName(
        p.bot.NameCodes, 1, *sheet, part->box.width, part->box.height);
    if (!strip) return;
    p.stripWidth = strip->width;
    p.stripHeight = strip->height;
    p.strip.resize(std::size_t(strip->width) * strip->height * 4);
    mdlPaint::CopyAsBgra(*strip, p.strip.data());
}

// Layout, fonts and strip for the DPI the pane is shown at now, which changes when the
// pane moves to a monitor of another DPI.
void FitToDpi(HWND hwnd, Pane& p) {
    const int dpi = win32::WindowDpi(hwnd);
    if (dpi == p.dpi && p.fonts.regular) return;
    p.dpi = dpi;
    p.layout = PaneLayoutAt(dpi);
    // The window's fonts, at the layout's size.
    p.fonts = win32::MakeFonts(frmMain::kFontFace, p.layout.fontPixels);
    RenderStrip(p);
}

void SetBot(Pane& p, const mdlBot::BotRecord& bot) {
    p.bot = bot;
    p.view = preview::ViewOf(bot);
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
    SetDCBrushColor(dc, color);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Text(HDC dc, RECT r, const std::wstring& text, HFONT font, COLORREF color, UINT format) {
    SelectObject(dc, font);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), int(text.size()), &r, format | DT_NOPREFIX);
}

// The border a control of this kind has in the window, as the system draws it there; r
// becomes what lies inside it.
void DrawBorder(HDC dc, RECT& r, frmMain::ControlKind kind) {
    using frmMain::Edge;
    switch (frmMain::EdgeOf(kind)) {
    case Edge::None: return;
    case Edge::Single: DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST); return;
    case Edge::Sunken: DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST); return;
    }
}

// The text as the control shows it: a label breaks its text into lines, the edit box
// keeps it on one.
UINT TextFormat(frmMain::ControlKind kind) {
    const UINT align = frmMain::AlignOf(kind) == frmMain::Align::Right ? DT_RIGHT : DT_CENTER;
    return align | (kind == frmMain::ControlKind::TextBox ? DT_SINGLELINE : DT_WORDBREAK);
}

// One part at its place, origin being where the window's client area begins: its border,
// its background and its text as the view has them, or the name strip.
void PaintPart(HDC dc, const Pane& p, const PanePart& part, POINT origin) {
    RECT r{origin.x + part.box.x, origin.y + part.box.y, origin.x + part.box.x + part.box.width,
           origin.y + part.box.y + part.box.height};
    const preview::ControlView* row = p.view.Find(part.id);
    if (!row) return;
    if (part.kind == frmMain::ControlKind::Strip) {
        if (p.strip.empty()) return;
        const BITMAPINFO info = win32::TopDownInfo(p.stripWidth, p.stripHeight);
        SetDIBitsToDevice(dc, r.left, r.top, DWORD(p.stripWidth), DWORD(p.stripHeight), 0, 0, 0,
                          UINT(p.stripHeight), p.strip.data(), &info, DIB_RGB_COLORS);
        return;
    }
    DrawBorder(dc, r, part.kind);
    if (row->back.kind != preview::ColorKind::Surface)
        Fill(dc, r, win32::ResolveColor(row->back, p.colors.background));
    if (row->text.empty()) return;
    Text(dc, r, win32::WideFromAnsi(row->text.view()), p.fonts.For(row->weight),
         win32::ResolveColor(row->fore, p.colors.text), TextFormat(part.kind));
}

POINT OriginIn(const Pane& p, SIZE client) {
    return {std::max(0L, (client.cx - p.layout.width) / 2),
            std::max(0L, (client.cy - p.layout.height) / 2)};
}

SIZE ClientSize(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right, r.bottom};
}

// Inside Explorer nothing may escape a window procedure: without memory the pane stays as
// far as it got.
void Draw(HWND hwnd, HDC dc, SIZE client) {
    Pane& p = *PaneOf(hwnd);
    const RECT all{0, 0, client.cx, client.cy};
    Fill(dc, all, p.colors.background);
    SetBkMode(dc, TRANSPARENT);
    try {
        FitToDpi(hwnd, p);
        const POINT origin = OriginIn(p, client);
        for (const PanePart& part : p.layout.parts) PaintPart(dc, p, part, origin);
    } catch (...) {
    }
}

// ----- Message handlers -----

// The window takes over the state CreatePane made for it.
std::unique_ptr<Pane> TakePane(HWND, const CREATESTRUCTW& cs) {
    return std::move(*static_cast<std::unique_ptr<Pane>*>(cs.lpCreateParams));
}

// Drawn off the screen first, so that the pane does not flicker while it is resized.
void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const SIZE client = ClientSize(hwnd);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP image = CreateCompatibleBitmap(dc, std::max(1L, client.cx), std::max(1L, client.cy));
    if (mem && image) {
        HGDIOBJ old = SelectObject(mem, image);
        Draw(hwnd, mem, client);
        BitBlt(dc, 0, 0, client.cx, client.cy, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
    } else {
        Draw(hwnd, dc, client);
    }
    if (image) DeleteObject(image);
    if (mem) DeleteDC(mem);
    EndPaint(hwnd, &ps);
}

LRESULT PaneProc(HWND hwnd, Pane&, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_PRINTCLIENT: Draw(hwnd, reinterpret_cast<HDC>(wp), ClientSize(hwnd)); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool RegisterPaneClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = win32::WindowProcedure<Pane, TakePane, PaneProc>;
    wc.hInstance = ModuleInstance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void Refresh(HWND pane) { InvalidateRect(pane, nullptr, FALSE); }

}  // namespace

PaneColors WindowColors() { return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWTEXT)}; }

HWND CreatePane(HWND parent, const RECT& rect, const mdlBot::BotRecord& bot,
                const PaneColors& colors) {
    if (!RegisterPaneClass()) return nullptr;
    auto state = std::make_unique<Pane>();
    SetBot(*state, bot);
    state->colors = colors;
    // When the window is not made, the state goes with it: in WM_NCDESTROY once the window
    // has taken it, here otherwise.
    return CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           parent, nullptr, ModuleInstance(), &state);
}

void PlacePane(HWND pane, HWND parent, const RECT& rect) {
    if (GetParent(pane) != parent) SetParent(pane, parent);
    SetWindowPos(pane, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetPaneBot(HWND pane, const mdlBot::BotRecord& bot) {
    Pane& p = *PaneOf(pane);
    SetBot(p, bot);
    RenderStrip(p);
    Refresh(pane);
}

void SetPaneColors(HWND pane, const PaneColors& colors) {
    PaneOf(pane)->colors = colors;
    Refresh(pane);
}

void UnregisterPaneClass() { UnregisterClassW(kClassName, ModuleInstance()); }

}  // namespace shellext
