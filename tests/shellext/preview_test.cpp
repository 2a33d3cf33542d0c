// The preview handler as Explorer's preview pane uses it, in this process: found through the
// file type, handed a stream, a window of ours and a frame; its pane read back from the
// screen and compared with what the window shows, pixel for pixel where the pixels are
// ours (the name strip, the swatches), and driven by real clicks and keys.
#include <gtest/gtest.h>

#include <shobjidl.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "bot/bot_reader.h"
#include "explorer.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "preview/color_table.h"
#include "registered.h"
#include "shellext/class_ids.h"
#include "shellext/pane_layout.h"
#include "support/built_in_sheet.h"
#include "support/same_pixels.h"
#include "win_support/bitmap_pixels.h"
#include "window/control_ids.h"

namespace {

using explorer::Com;
using shellext::PanePart;

// Colours nothing else on the screen has: the host's background for the pane, and its text.
constexpr COLORREF kPaneBackground = RGB(10, 20, 30);
constexpr COLORREF kPaneText = RGB(200, 0, 0);
constexpr COLORREF kHostBackground = RGB(0, 90, 0);

const char kColours[] =
    "wait;name=\r\nwait;impulse 81\r\nwait;impulse 193\r\nwait;impulse 122\r\nwait;impulse_0\r\n"
    "wait;shirt=\r\nwait;impulse 0\r\n"
    "wait;pants=\r\nwait;impulse 13\r\n"
    "wait;teamshirt=\r\nwait;impulse 8\r\n"
    "wait;teampants=\r\nwait;impulse -3\r\n"
    "wait;addbot\r\n";

// ----- The host: a window of ours, a frame, the screen -----

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND MakeHost(int x, int y, int width, int height) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(kHostBackground);
    wc.lpszClassName = L"kolvane.TestExplorer";
    RegisterClassExW(&wc);
    HWND host = CreateWindowExW(0, wc.lpszClassName, L"Explorer", WS_POPUP | WS_VISIBLE, x, y,
                                width, height, nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(host);
    return host;
}

void Pump(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// The host's part of the conversation: it keeps every key it is handed.
class Frame final : public IPreviewHandlerFrame {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IPreviewHandlerFrame)) {
            *ppv = static_cast<IPreviewHandlerFrame*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetWindowContext(PREVIEWHANDLERFRAMEINFO* info) override {
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP TranslateAccelerator(MSG* msg) override {
        keys.push_back(*msg);
        return answer;
    }

    ULONG refs = 1;
    HRESULT answer = S_OK;
    std::vector<MSG> keys;
};

using mdlPaint::Rgb;
using mdlPaint::RgbImage;

// A window's client area as it is on the screen.
RgbImage Capture(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(mem, old);
    RgbImage shot = win_test::BitmapPixels(mem, bmp, client.right, client.bottom);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return shot;
}

Rgb RgbOf(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

RgbImage Crop(const RgbImage& image, int x0, int y0, int width, int height) {
    RgbImage out{width, height, {}};
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const Rgb c = x < image.width && y < image.height ? image.At(x, y) : Rgb{1, 2, 3};
            out.rgb.insert(out.rgb.end(), {c.r, c.g, c.b});
        }
    return out;
}

mdlBot::BotRecord RecordOf(const std::string& bytes) {
    mdlBot::BotRecord bot;
    mdlBot::ReadBotStream(bot, *mdlBot::BotFileFromText(bytes));
    return bot;
}

// The window's parts at 96 DPI, the test prefix's.
const shellext::PaneLayout& Layout() {
    static const shellext::PaneLayout layout = shellext::PaneLayoutAt(96);
    return layout;
}

const PanePart& Part(int id) {
    for (const PanePart& p : Layout().parts)
        if (p.id == id) return p;
    throw std::runtime_error("no such part");
}

// The pane shows the window's client area centred in itself.
POINT Origin(const RECT& pane) {
    return {std::max(0L, (pane.right - pane.left - Layout().width) / 2),
            std::max(0L, (pane.bottom - pane.top - Layout().height) / 2)};
}

// Checks that the name strip of the pane (captured, with the window's client area at origin)
// is the strip the window draws for bot, pixel for pixel.
void ExpectStrip(const RgbImage& pane, POINT origin, const mdlBot::BotRecord& bot) {
    mdlSwitches::BuildGlyphTable();
    const PanePart& strip = Part(frmMain::kPicName);
    const RgbImage expected = *mdlPaint::RenderName(bot.NameCodes, 1, test_support::BuiltInSheet(),
                                                    strip.box.width, strip.box.height);
    EXPECT_TRUE(test_support::SamePixels(Crop(pane, origin.x + strip.box.x, origin.y + strip.box.y,
                                              strip.box.width, strip.box.height),
                                         expected));
}

// The colour label's swatch: its left and right ends, inside the border and away from the
// centred caption, are all of the colour.
void ExpectSwatch(const RgbImage& pane, POINT origin, int id, COLORREF color) {
    const PanePart& label = Part(id);
    const int x0 = origin.x + label.box.x, y0 = origin.y + label.box.y;
    for (int y = 1; y < label.box.height - 1; ++y)
        for (int x : {1, 2, 3, 4, label.box.width - 5, label.box.width - 4, label.box.width - 3,
                      label.box.width - 2})
            if (pane.At(x0 + x, y0 + y) != RgbOf(color)) {
                ADD_FAILURE() << "label " << id << " at " << x << "," << y << " is "
                              << test_support::Hex(pane.At(x0 + x, y0 + y)) << ", not "
                              << test_support::Hex(RgbOf(color));
                return;
            }
}

COLORREF TableColor(mdlBot::ColorIndex c) {
    const std::uint32_t color = mdlBot::kColorTable[c].color;
    return color & mdlBot::kSystemColorFlag ? GetSysColor(int(color & ~mdlBot::kSystemColorFlag))
                                            : color;
}

// ----- The handler in a host -----

class PreviewHandler : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(explorer::Registered());
        folder_ = explorer::TempFolder(L"previews");
        host_ = MakeHost(40, 40, 520, 340);
        ASSERT_TRUE(host_);
        ASSERT_HRESULT_SUCCEEDED(explorer::CreateHandler(shellext::kPreviewSlot, handler_));
    }
    void TearDown() override {
        if (handler_) {
            Com<IObjectWithSite> site;
            if (SUCCEEDED(handler_.As(site))) site->SetSite(nullptr);
            handler_->Unload();
            handler_.Reset();
        }
        DestroyWindow(host_);
        explorer::RemoveTree(folder_);
    }

    // Hands the handler a stream on a file holding bytes.
    void Initialize(const std::string& bytes) {
        const std::wstring path = folder_ + L"\\a bot " + std::to_wstring(++files_) + L".bot";
        explorer::WriteBytes(path, bytes);
        Com<IStream> stream;
        ASSERT_HRESULT_SUCCEEDED(explorer::StreamOnFile(path, stream));
        Com<IInitializeWithStream> init;
        ASSERT_HRESULT_SUCCEEDED(handler_.As(init));
        ASSERT_HRESULT_SUCCEEDED(init->Initialize(stream.get(), STGM_READ));
    }

    void Show(const std::string& bytes, RECT rect) {
        Initialize(bytes);
        Com<IObjectWithSite> site;
        ASSERT_HRESULT_SUCCEEDED(handler_.As(site));
        ASSERT_HRESULT_SUCCEEDED(site->SetSite(&frame_));
        Com<IPreviewHandlerVisuals> visuals;
        ASSERT_HRESULT_SUCCEEDED(handler_.As(visuals));
        ASSERT_HRESULT_SUCCEEDED(visuals->SetBackgroundColor(kPaneBackground));
        ASSERT_HRESULT_SUCCEEDED(visuals->SetTextColor(kPaneText));
        ASSERT_HRESULT_SUCCEEDED(handler_->SetWindow(host_, &rect));
        ASSERT_EQ(handler_->DoPreview(), S_OK);
        Pump(150);
    }

    // The host's child window that is the pane; null when there is none.
    HWND Pane() const { return FindWindowExW(host_, nullptr, L"kolvane.PreviewPane", nullptr); }

    RECT PlaceOf(HWND pane) const {
        RECT r{};
        GetWindowRect(pane, &r);
        MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    std::wstring folder_;
    int files_ = 0;
    HWND host_ = nullptr;
    Frame frame_;
    Com<IPreviewHandler> handler_;
};

std::string Bolt() {
    std::string bytes;
    if (FILE* f = std::fopen(KOLVANE_SOURCE_DIR "/examples/Bolt.bot", "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

// Where the window puts the name strip at 96 DPI: picName at the top-left of Picture1's
// client area, inside its 2-pixel sunken edge, Picture1 at (68, 2).
TEST(PaneLayout, TheStripIsWhereTheWindowHasIt) {
    const PanePart& strip = Part(frmMain::kPicName);
    EXPECT_EQ(strip.box.x, 70);
    EXPECT_EQ(strip.box.y, 4);
    EXPECT_EQ(strip.box.width, 240);
    EXPECT_EQ(strip.box.height, 16);
    EXPECT_EQ(Layout().width, 315);
    EXPECT_EQ(Layout().height, 99);
}

TEST_F(PreviewHandler, ShowsTheBotAsTheWindowDoesCentredInThePane) {
    ASSERT_EQ(RecordOf(Bolt()).Shirt, 4) << "examples/Bolt.bot was not read";
    const RECT rect{10, 20, 490, 300};
    Show(Bolt(), rect);
    HWND pane = Pane();
    ASSERT_TRUE(pane);
    const RECT place = PlaceOf(pane);
    EXPECT_EQ(place.left, rect.left);
    EXPECT_EQ(place.top, rect.top);
    EXPECT_EQ(place.right, rect.right);
    EXPECT_EQ(place.bottom, rect.bottom);

    const RgbImage shot = Capture(pane);
    const POINT origin = Origin(rect);
    ExpectStrip(shot, origin, RecordOf(Bolt()));
    ExpectSwatch(shot, origin, frmMain::kLblShirtColor, TableColor(4));
    ExpectSwatch(shot, origin, frmMain::kLblPantsColor, TableColor(mdlBot::kRandomColor));
    ExpectSwatch(shot, origin, frmMain::kLblTeamShirtColor, TableColor(mdlBot::kRandomColor));
    ExpectSwatch(shot, origin, frmMain::kLblTeamPantsColor, TableColor(mdlBot::kNoColor));
    // Around the window's area, the host's background colour.
    EXPECT_EQ(shot.At(0, 0), RgbOf(kPaneBackground));
    EXPECT_EQ(shot.At(shot.width - 1, shot.height - 1), RgbOf(kPaneBackground));
    EXPECT_EQ(shot.At(origin.x - 1, origin.y + 50), RgbOf(kPaneBackground));
    // The captions are in the host's text colour.
    const PanePart& name = Part(frmMain::kLblBotPreview);
    bool textColour = false;
    for (int y = 0; y < name.box.height; ++y)
        for (int x = 0; x < name.box.width; ++x)
            textColour |=
                shot.At(origin.x + name.box.x + x, origin.y + name.box.y + y) == RgbOf(kPaneText);
    EXPECT_TRUE(textColour) << "no pixel of the caption \"Name\" in the text colour";
}

TEST_F(PreviewHandler, EveryKindOfColourAndBadFiles) {
    const RECT rect{0, 0, 400, 200};
    Show(kColours, rect);
    RgbImage shot = Capture(Pane());
    POINT origin = Origin(rect);
    ExpectStrip(shot, origin, RecordOf(kColours));
    ExpectSwatch(shot, origin, frmMain::kLblShirtColor, TableColor(0));
    ExpectSwatch(shot, origin, frmMain::kLblPantsColor, TableColor(13));
    ExpectSwatch(shot, origin, frmMain::kLblTeamShirtColor, TableColor(8));
    ExpectSwatch(shot, origin, frmMain::kLblTeamPantsColor, TableColor(mdlBot::kNoColor));

    // An empty file and one of every byte value show the defaults; the pane is made anew.
    for (const std::string& bad : {std::string(), std::string("\0\r\n\xFF\xFEwait;\r", 9)}) {
        handler_->Unload();
        EXPECT_FALSE(GetWindow(host_, GW_CHILD));
        Initialize(bad);
        ASSERT_EQ(handler_->DoPreview(), S_OK);
        Pump(150);
        shot = Capture(Pane());
        ExpectStrip(shot, origin, RecordOf(bad));
        for (int id : {frmMain::kLblShirtColor, frmMain::kLblPantsColor,
                       frmMain::kLblTeamShirtColor, frmMain::kLblTeamPantsColor})
            ExpectSwatch(shot, origin, id, TableColor(mdlBot::kNoColor));
    }
}

TEST_F(PreviewHandler, SetRectAndSetWindowMoveThePane) {
    Show(Bolt(), RECT{0, 0, 400, 200});
    HWND pane = Pane();
    const RECT moved{60, 70, 500, 330};
    ASSERT_EQ(handler_->SetRect(&moved), S_OK);
    Pump(150);
    EXPECT_EQ(Pane(), pane) << "the same pane, moved";
    const RECT place = PlaceOf(pane);
    EXPECT_EQ(place.left, moved.left);
    EXPECT_EQ(place.top, moved.top);
    EXPECT_EQ(place.right, moved.right);
    EXPECT_EQ(place.bottom, moved.bottom);
    ExpectStrip(Capture(pane), Origin(moved), RecordOf(Bolt()));

    // Smaller than the window's area: shown from its top-left corner.
    const RECT small{5, 5, 205, 55};
    ASSERT_EQ(handler_->SetRect(&small), S_OK);
    Pump(150);
    const RgbImage shot = Capture(pane);
    EXPECT_EQ(shot.width, 200);
    EXPECT_EQ(Origin(small).x, 0);

    // Another parent.
    HWND other = MakeHost(600, 40, 400, 300);
    const RECT there{0, 0, 400, 300};
    ASSERT_EQ(handler_->SetWindow(other, &there), S_OK);
    Pump(150);
    EXPECT_EQ(GetParent(pane), other);
    EXPECT_FALSE(GetWindow(host_, GW_CHILD));
    ExpectStrip(Capture(pane), Origin(there), RecordOf(Bolt()));
    Com<IOleWindow> window;
    ASSERT_HRESULT_SUCCEEDED(handler_.As(window));
    HWND parent = nullptr;
    EXPECT_EQ(window->GetWindow(&parent), S_OK);
    EXPECT_EQ(parent, other);
    handler_->Unload();
    DestroyWindow(other);
}

TEST_F(PreviewHandler, UnloadDestroysThePaneAndLetsTheStreamGo) {
    Show(Bolt(), RECT{0, 0, 400, 200});
    ASSERT_TRUE(Pane());
    EXPECT_EQ(handler_->Unload(), S_OK);
    EXPECT_FALSE(GetWindow(host_, GW_CHILD)) << "a window is left in the host";
    EXPECT_EQ(handler_->DoPreview(), E_UNEXPECTED) << "no stream after Unload";
    EXPECT_FALSE(GetWindow(host_, GW_CHILD));
    EXPECT_EQ(handler_->Unload(), S_OK);
    // Initialized anew, it shows the new file.
    Initialize(kColours);
    ASSERT_EQ(handler_->DoPreview(), S_OK);
    Pump(150);
    ASSERT_TRUE(Pane());
    ExpectSwatch(Capture(Pane()), Origin(RECT{0, 0, 400, 200}), frmMain::kLblShirtColor,
                 TableColor(0));
}

TEST_F(PreviewHandler, ClicksAndKeysDoNotCloseIt) {
    Show(Bolt(), RECT{0, 0, 400, 200});
    HWND pane = Pane();
    ASSERT_TRUE(SetForegroundWindow(host_) || GetForegroundWindow() == host_);
    RECT r{};
    GetWindowRect(pane, &r);
    const POINT origin = Origin(RECT{0, 0, 400, 200});
    // The bare pane, the name strip and a colour label.
    const POINT targets[] = {{r.left + 5, r.top + 5},
                             {r.left + origin.x + 100, r.top + origin.y + 10},
                             {r.left + origin.x + 120, r.top + origin.y + 30}};
    for (POINT at : targets) {
        SetCursorPos(at.x, at.y);
        INPUT clicks[2] = {};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, clicks, sizeof(INPUT));
        Pump(100);
    }
    EXPECT_EQ(GetFocus(), pane) << "a click puts the focus on the pane";
    for (WORD vk : {WORD('A'), WORD(VK_ESCAPE), WORD(VK_RETURN), WORD(VK_SPACE)}) {
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = vk;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        Pump(100);
    }
    EXPECT_TRUE(IsWindow(pane));
    EXPECT_EQ(Pane(), pane);
    EXPECT_TRUE(IsWindowVisible(pane));
}

TEST_F(PreviewHandler, KeysGoToTheFrame) {
    Show(Bolt(), RECT{0, 0, 400, 200});
    MSG key{Pane(), WM_KEYDOWN, VK_F5, 0x003F0001, 0, {0, 0}};
    frame_.answer = S_OK;
    EXPECT_EQ(handler_->TranslateAccelerator(&key), S_OK);
    frame_.answer = S_FALSE;
    MSG tab{Pane(), WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {0, 0}};
    EXPECT_EQ(handler_->TranslateAccelerator(&tab), S_FALSE);
    ASSERT_EQ(frame_.keys.size(), 2u);
    EXPECT_EQ(frame_.keys[0].hwnd, Pane());
    EXPECT_EQ(frame_.keys[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(frame_.keys[0].wParam, WPARAM(VK_F5));
    EXPECT_EQ(frame_.keys[1].wParam, WPARAM(VK_TAB));

    // The site is the frame; without one, no key is taken.
    Com<IObjectWithSite> site;
    ASSERT_HRESULT_SUCCEEDED(handler_.As(site));
    Com<IPreviewHandlerFrame> got;
    EXPECT_EQ(site->GetSite(__uuidof(IPreviewHandlerFrame), got.put_void()), S_OK);
    EXPECT_EQ(got.get(), &frame_);
    got.Reset();
    ASSERT_EQ(site->SetSite(nullptr), S_OK);
    EXPECT_EQ(frame_.refs, ULONG{1}) << "the handler let the frame go";
    EXPECT_EQ(site->GetSite(__uuidof(IPreviewHandlerFrame), got.put_void()), E_FAIL);
    EXPECT_EQ(handler_->TranslateAccelerator(&key), S_FALSE);
    EXPECT_EQ(frame_.keys.size(), 2u);
}

TEST_F(PreviewHandler, SetFocusAndQueryFocus) {
    Show(Bolt(), RECT{0, 0, 400, 200});
    HWND pane = Pane();
    ASSERT_TRUE(pane);
    HWND outside = CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD | WS_VISIBLE, 450, 300, 20, 20,
                                   host_, nullptr, nullptr, nullptr);
    ::SetFocus(outside);
    HWND focus = nullptr;
    EXPECT_EQ(handler_->QueryFocus(&focus), S_OK);
    EXPECT_EQ(focus, outside);
    EXPECT_EQ(handler_->SetFocus(), S_OK);
    EXPECT_EQ(GetFocus(), pane);
    EXPECT_EQ(handler_->QueryFocus(&focus), S_OK);
    EXPECT_EQ(focus, pane);
    EXPECT_EQ(handler_->QueryFocus(nullptr), E_INVALIDARG);
    handler_->Unload();
    EXPECT_EQ(handler_->SetFocus(), S_FALSE) << "no pane to take the focus";
}

TEST_F(PreviewHandler, CallsOutOfOrder) {
    EXPECT_EQ(handler_->DoPreview(), E_UNEXPECTED) << "no stream, no window";
    Initialize(Bolt());
    EXPECT_EQ(handler_->DoPreview(), E_UNEXPECTED) << "no window";
    EXPECT_EQ(handler_->SetWindow(host_, nullptr), E_INVALIDARG);
    EXPECT_EQ(handler_->SetRect(nullptr), E_INVALIDARG);
    const RECT rect{0, 0, 400, 200};
    EXPECT_EQ(handler_->SetRect(&rect), S_OK);
    EXPECT_EQ(handler_->SetWindow(host_, &rect), S_OK);
    EXPECT_EQ(handler_->DoPreview(), S_OK);
    HWND pane = Pane();
    EXPECT_EQ(handler_->DoPreview(), S_OK);
    EXPECT_EQ(Pane(), pane) << "a second DoPreview keeps the pane";
    Com<IOleWindow> window;
    ASSERT_HRESULT_SUCCEEDED(handler_.As(window));
    EXPECT_EQ(window->ContextSensitiveHelp(TRUE), E_NOTIMPL);
}

// The DLL may go once nothing of it is alive, and not before.
TEST(PreviewHandlerModule, CanUnloadOnlyWhenNothingIsAlive) {
    ASSERT_TRUE(explorer::Registered());
    Com<IPreviewHandler> handler;
    ASSERT_HRESULT_SUCCEEDED(explorer::CreateHandler(shellext::kPreviewSlot, handler));
    HMODULE dll = GetModuleHandleW(L"kolvane-shell.dll");
    ASSERT_TRUE(dll);
    using CanUnload = HRESULT(STDAPICALLTYPE*)();
    auto canUnload = reinterpret_cast<CanUnload>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllCanUnloadNow")));
    ASSERT_TRUE(canUnload);
    EXPECT_EQ(canUnload(), S_FALSE);
    Com<IPreviewHandlerVisuals> visuals;
    ASSERT_HRESULT_SUCCEEDED(handler.As(visuals));
    handler.Reset();
    EXPECT_EQ(canUnload(), S_FALSE) << "the object lives on through another interface";
    visuals.Reset();
    EXPECT_EQ(canUnload(), S_OK);

    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto getClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
    Com<IClassFactory> factory;
    ASSERT_EQ(getClassObject(shellext::kThumbnailProviderClsid, __uuidof(IClassFactory),
                             factory.put_void()),
              S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory.Reset();
    EXPECT_EQ(canUnload(), S_FALSE) << "locked";
    Com<IClassFactory> again;
    ASSERT_EQ(getClassObject(shellext::kThumbnailProviderClsid, __uuidof(IClassFactory),
                             again.put_void()),
              S_OK);
    EXPECT_EQ(again->LockServer(FALSE), S_OK);
    Com<IUnknown> aggregate;
    EXPECT_EQ(again->CreateInstance(again.get(), __uuidof(IUnknown), aggregate.put_void()),
              CLASS_E_NOAGGREGATION);
    again.Reset();
    EXPECT_EQ(canUnload(), S_OK);
    const CLSID unknown{0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(getClassObject(unknown, __uuidof(IClassFactory), again.put_void()),
              CLASS_E_CLASSNOTAVAILABLE);
}

}  // namespace
