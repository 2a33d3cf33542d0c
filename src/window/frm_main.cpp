#include "window/frm_main.h"

#include <array>
#include <memory>
#include <new>

#include "bot/bot_info.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "preview/bot_view.h"
#include "preview/layout.h"
#include "win32/color.h"
#include "win32/dpi.h"
#include "win32/font.h"
#include "win32/picture_box.h"
#include "win32/text.h"
#include "win32/window_state.h"
#include "window/caption.h"
#include "window/paint_name.h"
#include "window/resource_ids.h"

namespace frmMain {
namespace {

constexpr wchar_t kClassName[] = L"kolvane.frmMain";
// A fixed single border: caption, system menu and close box; no sizing, no min/max box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

// Sent when the window moves to a monitor of another DPI (Windows 8.1 and later); the
// headers here do not name it.
constexpr UINT kWmDpiChanged = 0x02E0;

using preview::kControlCount;
constexpr int kQWSkinMaxLength = 9;

struct Form {
    LoadHandler onLoad = nullptr;
    int dpi = kDefaultDpi;  // the DPI the window is laid out at
    win32::Fonts fonts;     // at that DPI
    std::array<ShownControl, kControlCount> controls{};  // as kControlLayout
    HWND savedFocus = nullptr;  // the control that had the focus when the window was deactivated
    bool active = false;
    bool unloading = false;
    int exitCode = 0;
};

Form& FormOf(HWND form) { return *win32::StateOf<Form>(form); }

int LayoutIndex(int id) {
    for (std::size_t i = 0; i < kControlCount; ++i)
        if (kControlLayout[i].id == id) return static_cast<int>(i);
    return -1;
}

using win32::WideFromAnsi;

// Verdana 8.25 pt at the window's DPI (11 pixels at 96 DPI).
win32::Fonts FontsAt(int dpi) { return win32::MakeFonts(kFontFace, FontPixels(dpi)); }

bool ShowsText(ControlKind kind) {
    return kind != ControlKind::Container && kind != ControlKind::Strip &&
           kind != ControlKind::Sheet;
}

// Sizes the window so that its client area is exactly `client`, keeping its top-left
// corner. The frame is measured, not computed, so it is right at any DPI on any Windows.
void FitClient(HWND form, const PixelRect& client) {
    RECT outer, inner;
    GetWindowRect(form, &outer);
    GetClientRect(form, &inner);
    if (inner.right == client.width && inner.bottom == client.height) return;
    const int frameWidth = (outer.right - outer.left) - inner.right;
    const int frameHeight = (outer.bottom - outer.top) - inner.bottom;
    SetWindowPos(form, nullptr, 0, 0, client.width + frameWidth, client.height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The QW skin box closes on a click (an EDIT control tells its parent nothing of clicks)
// and shows no context menu. Its own window procedure is kept in its GWLP_USERDATA.
LRESULT CALLBACK QWSkinBoxProc(HWND box, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN: txtQWSkin_Click(GetParent(box)); return 0;
    case WM_CONTEXTMENU: return 0;
    }
    auto editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box, GWLP_USERDATA));
    return CallWindowProcW(editProc, box, msg, wp, lp);
}

// The extended window style that gives a control of this kind its border.
DWORD EdgeStyleOf(ControlKind kind) {
    switch (EdgeOf(kind)) {
    case Edge::None: return 0;
    case Edge::Single: return WS_EX_STATICEDGE;
    case Edge::Sunken: return WS_EX_CLIENTEDGE;
    }
    return 0;
}

HWND CreateStatic(HWND parent, const ControlLayout& c, const PixelRect& r, HFONT font) {
    const DWORD align = AlignOf(c.kind) == Align::Right ? SS_RIGHT : SS_CENTER;
    // SS_NOTIFY: a label takes its own clicks, so a click on a colour label does not fall
    // through to the window's surface.
    HWND label = CreateWindowExW(EdgeStyleOf(c.kind), L"STATIC", WideFromAnsi(c.caption).c_str(),
                                 WS_CHILD | WS_VISIBLE | SS_NOTIFY | align, r.x, r.y, r.width,
                                 r.height, parent, reinterpret_cast<HMENU>(INT_PTR{c.id}),
                                 nullptr, nullptr);
    if (label) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

HWND CreateQWSkinBox(HWND parent, const ControlLayout& c, const PixelRect& r, HFONT font) {
    const DWORD align = AlignOf(c.kind) == Align::Right ? ES_RIGHT : ES_CENTER;
    HWND box = CreateWindowExW(
        EdgeStyleOf(c.kind), L"EDIT", WideFromAnsi(c.caption).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | align | ES_READONLY | ES_AUTOHSCROLL, r.x, r.y,
        r.width, r.height, parent, reinterpret_cast<HMENU>(INT_PTR{c.id}), nullptr, nullptr);
    if (!box) return nullptr;
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(box, EM_LIMITTEXT, kQWSkinMaxLength, 0);
    LONG_PTR editProc = SetWindowLongPtrW(box, GWLP_WNDPROC,
                                          reinterpret_cast<LONG_PTR>(QWSkinBoxProc));
    SetWindowLongPtrW(box, GWLP_USERDATA, editProc);
    return box;
}

// picGrid holds the glyph sheet from its creation on, as part of the window's design, and
// sizes itself to it.
HWND CreateSheetBox(HWND parent, const ControlLayout& c, const PixelRect& r) {
    HWND box = win32::CreatePictureBox(parent, c.id, r.x, r.y, r.width, r.height, 0,
                                       EdgeStyleOf(c.kind));
    if (box) mdlPaint::SetPictureFromBmp(box, mdlPaint::GlyphSheetBmp());
    return box;
}

// The control of layout row c, at the window's DPI, in the font of its look.
HWND CreateControl(HWND parent, const ControlLayout& c, const preview::ControlView& look,
                   const Form& f) {
    using win32::CreatePictureBox;
    const PixelRect r = RectAt(c.twips, f.dpi);
    const HFONT font = f.fonts.For(look.weight);
    switch (c.kind) {
    case ControlKind::CaptionLabel:
    case ControlKind::ValueLabel:
    case ControlKind::ColorLabel: return CreateStatic(parent, c, r, font);
    case ControlKind::TextBox: return CreateQWSkinBox(parent, c, r, font);
    case ControlKind::Container:
        return CreatePictureBox(parent, c.id, r.x, r.y, r.width, r.height,
                                WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, EdgeStyleOf(c.kind));
    case ControlKind::Strip:
        return CreatePictureBox(parent, c.id, r.x, r.y, r.width, r.height,
                                WS_VISIBLE | WS_TABSTOP | win32::kPictureNotify,
                                EdgeStyleOf(c.kind));
    case ControlKind::Sheet: return CreateSheetBox(parent, c, r);
    }
    return nullptr;
}

// Lays the made window out at another DPI: fonts, every control's place and size (picGrid
// keeps its picture's size), the client area, and the name strip painted again from
// BotInfo, which is not read again.
void LayOut(HWND form, int dpi) {
    Form& f = FormOf(form);
    win32::Fonts fonts = FontsAt(dpi);
    if (!fonts) return;  // the window stays as it was
    f.dpi = dpi;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const ControlLayout& c = kControlLayout[i];
        const PixelRect r = RectAt(c.twips, dpi);
        const UINT keepSize = c.kind == ControlKind::Sheet ? SWP_NOSIZE : 0;
        SetWindowPos(f.controls[i].hwnd, nullptr, r.x, r.y, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
        if (ShowsText(c.kind)) {
            HFONT its = fonts.For(f.controls[i].view.weight);
            SendMessageW(f.controls[i].hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(its), FALSE);
        }
    }
    // The controls have the new fonts now: the old ones can go.
    f.fonts = std::move(fonts);
    FitClient(form, ClientAt(dpi));
    mdlBot::PaintBotName(mdlBot::BotInfo, form);
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool TakesFocus(HWND control) {
    return (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

// The next control in tab order after `from` (or the first, from -1) that takes the focus.
HWND NextTabStop(const Form& f, int from, bool backwards) {
    const int n = static_cast<int>(kControlCount);
    for (int step = 1; step <= n; ++step) {
        int i = from < 0 ? (backwards ? n - step : step - 1)
                         : ((from + (backwards ? -step : step)) % n + n) % n;
        if (TakesFocus(f.controls[i].hwnd)) return f.controls[i].hwnd;
    }
    return nullptr;
}

int ControlIndex(const Form& f, HWND control) {
    for (std::size_t i = 0; i < kControlCount; ++i)
        if (f.controls[i].hwnd == control && control) return static_cast<int>(i);
    return -1;
}

// As the dialog manager does: Tab moves to the next control that takes the focus, and an
// edit box reached that way has its text selected.
void TabToNextControl(HWND form, bool backwards) {
    Form& f = FormOf(form);
    HWND next = NextTabStop(f, ControlIndex(f, GetFocus()), backwards);
    if (!next) return;
    SetFocus(next);
    if (next == Control(form, kTxtQWSkin)) SendMessageW(next, EM_SETSEL, 0, -1);
}

LRESULT ColorsFor(HDC dc, COLORREF text, COLORREF back) {
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    SetDCBrushColor(dc, back);
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

// ----- Message handlers -----

// The window's state, with the load step Load hands over.
std::unique_ptr<Form> MakeForm(HWND, const CREATESTRUCTW& cs) {
    std::unique_ptr<Form> f(new (std::nothrow) Form);
    if (f) f->onLoad = reinterpret_cast<LoadHandler>(cs.lpCreateParams);
    return f;
}

LRESULT OnCreate(HWND form) {
    Form& f = FormOf(form);
    f.dpi = win32::WindowDpi(form);
    f.fonts = FontsAt(f.dpi);
    const preview::BotView loaded = preview::LoadedView();
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const ControlLayout& c = kControlLayout[i];
        HWND parent = c.id == kPicName ? Control(form, kPicture1) : form;
        f.controls[i] = {CreateControl(parent, c, loaded.controls[i], f), loaded.controls[i]};
        if (!f.controls[i].hwnd) return -1;
    }
    FitClient(form, ClientAt(f.dpi));
    // The load step may unload the window: nothing of it is touched afterwards. A failure
    // that escapes it ends the program with exit code 1, without a window.
    try {
        f.onLoad(form);
    } catch (...) {
        if (IsWindow(form)) {
            FormOf(form).exitCode = 1;
            DestroyWindow(form);
        }
    }
    return 0;
}

// Moved to a monitor of another DPI: to the place Windows suggests, laid out at the new
// DPI. The suggested size only scales the old one, so the client area is set exactly.
void OnDpiChanged(HWND form, int dpi, const RECT& suggested) {
    SetWindowPos(form, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut(form, dpi);
}

// A label's click and the name strip's come with the same code.
static_assert(STN_CLICKED == win32::kPictureClicked);

void OnCommand(HWND form, int id, int code) {
    if (code != STN_CLICKED) return;
    if (id >= kLblBotPreview && id < kLblBotPreview + kLabelCount)
        lblBotPreview_Click(form, static_cast<std::int16_t>(id - kLblBotPreview));
    else if (id == kPicName)
        picName_Click(form);
    // A click on a colour label does nothing.
}

// The labels and the QW skin box in the colours they show; a caption label, which has
// none of its own, in the window's.
LRESULT OnCtlColorStatic(HWND form, HDC dc, HWND control) {
    for (const ShownControl& c : FormOf(form).controls) {
        if (c.hwnd != control || c.view.back.kind == preview::ColorKind::Surface) continue;
        return ColorsFor(dc, win32::ResolveColor(c.view.fore, GetSysColor(COLOR_WINDOWTEXT)),
                         win32::ResolveColor(c.view.back, GetSysColor(COLOR_BTNFACE)));
    }
    return DefWindowProcW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(control));
}

// Keeps the focus on a control across deactivation, as a dialog does, so that the window
// itself never holds it.
void OnActivate(HWND form, int state) {
    Form& f = FormOf(form);
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(form, focus)) f.savedFocus = focus;
        f.active = false;
        return;
    }
    f.active = true;
    HWND focus = f.savedFocus && IsWindow(f.savedFocus) ? f.savedFocus : NextTabStop(f, -1, false);
    SetFocus(focus ? focus : form);
}

// The window's own loss of the focus. Focus moving to one of its controls, and
// deactivation (switching to another window), are not.
void OnKillFocus(HWND form, HWND next) {
    if (next && IsChild(form, next)) return;
    if (!FormOf(form).active) return;
    Form_LostFocus(form);
}

HDC AsHdc(WPARAM wp) { return reinterpret_cast<HDC>(wp); }

LRESULT FormProc(HWND form, Form&, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: return OnCreate(form);
    case WM_LBUTTONDOWN: Form_Click(form); return 0;
    case WM_CHAR: Form_KeyPress(form, static_cast<std::int16_t>(wp)); return 0;
    case WM_COMMAND: OnCommand(form, LOWORD(wp), HIWORD(wp)); return 0;
    case WM_CTLCOLORSTATIC: return OnCtlColorStatic(form, AsHdc(wp), reinterpret_cast<HWND>(lp));
    case WM_ACTIVATE: OnActivate(form, LOWORD(wp)); return 0;
    case WM_KILLFOCUS: OnKillFocus(form, reinterpret_cast<HWND>(wp)); return 0;
    case kWmDpiChanged: OnDpiChanged(form, HIWORD(wp), *reinterpret_cast<RECT*>(lp)); return 0;
    case WM_CLOSE: Unload(form); return 0;
    case WM_DESTROY: PostQuitMessage(FormOf(form).exitCode); return 0;
    }
    return DefWindowProcW(form, msg, wp, lp);
}

bool RegisterFormClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = win32::WindowProcedure<Form, MakeForm, FormProc>;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_KOLVANE));
    // The one 32 x 32 image also serves the title bar, drawn small: no scaled copy is made
    // while the program starts.
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

HWND Load(HINSTANCE instance, LoadHandler onLoad) {
    if (!RegisterFormClass(instance) || !win32::RegisterPictureBox(instance)) return nullptr;
    // Made at its size for 96 DPI; once it is made and its DPI known, it sizes itself.
    RECT outer{0, 0, ClientAt(kDefaultDpi).width, ClientAt(kDefaultDpi).height};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    HWND form = CreateWindowExW(kExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, nullptr, instance, reinterpret_cast<void*>(onLoad));
    return form && IsWindow(form) ? form : nullptr;
}

// Centred; a second time when the move took it to a monitor of another DPI, where it came
// out at another size.
void Centre(HWND form) {
    for (int round = 0; round < 2; ++round) {
        RECT r;
        GetWindowRect(form, &r);
        int width = r.right - r.left;
        int height = r.bottom - r.top;
        SetWindowPos(form, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT now;
        GetWindowRect(form, &now);
        if (now.right - now.left == width && now.bottom - now.top == height) return;
    }
}

void Show(HWND form) {
    Centre(form);
    ShowWindow(form, SW_SHOW);  // visible, and shown without being modal
    RedrawWindow(form, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Unload(HWND form) {
    Form& f = FormOf(form);
    if (f.unloading) return;
    f.unloading = true;
    std::int16_t cancel = 0;
    Form_Unload(form, cancel);
    if (cancel != 0) {
        f.unloading = false;
        return;
    }
    DestroyWindow(form);
}

bool PreviewMessage(HWND form, MSG& msg) {
    if (msg.hwnd != form && !IsChild(form, msg.hwnd)) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
        TabToNextControl(form, GetKeyState(VK_SHIFT) < 0);
        return true;  // not translated: Tab is no character here
    }
    if (msg.message == WM_CHAR) msg.hwnd = form;
    return false;
}

int Run(HINSTANCE instance, LoadHandler onLoad) {
    HWND form = Load(instance, onLoad);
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
        if (PreviewMessage(form, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got < 0 ? 1 : static_cast<int>(msg.wParam);
}

HWND Control(HWND form, int id) {
    int i = LayoutIndex(id);
    return i < 0 ? nullptr : FormOf(form).controls[i].hwnd;
}

ShownControl& ShownControlOf(HWND form, int id) { return FormOf(form).controls[LayoutIndex(id)]; }

void Form_Click(HWND form) { Unload(form); }
void Form_KeyPress(HWND form, std::int16_t) { Unload(form); }
void Form_LostFocus(HWND form) { Unload(form); }
void Form_Unload(HWND, std::int16_t&) {}
void lblBotPreview_Click(HWND form, std::int16_t) { Unload(form); }
void picName_Click(HWND form) { Unload(form); }
void txtQWSkin_Click(HWND form) { Unload(form); }

}  // namespace frmMain
