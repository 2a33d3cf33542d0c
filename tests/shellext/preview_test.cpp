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

#include "explorer.h"
#include "message_pump.h"
#include "pane_host.h"
#include "preview/color_table.h"
#include "registered.h"
#include "shellext/class_ids.h"
#include "shellext/pane_layout.h"
#include "preview/layout.h"

namespace {

using namespace explorer;
using mdlPaint::RgbImage;

constexpr int kDpi = 96;  // the test prefix's

// Colours nothing else on the screen has: the host's background for the pane, and its text.
constexpr COLORREF kPaneBackground = RGB(10, 20, 30);
constexpr COLORREF kPaneText = RGB(200, 0, 0);

const char kColours[] =
    "wait;name=\r\nwait;impulse 81\r\nwait;impulse 193\r\nwait;impulse 122\r\nwait;impulse_0\r\n"
    "wait;shirt=\r\nwait;impulse 0\r\n"
    "wait;pants=\r\nwait;impulse 13\r\n"
    "wait;teamshirt=\r\nwait;impulse 8\r\n"
    "wait;teampants=\r\nwait;impulse -3\r\n"
    "wait;addbot\r\n";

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
        winlaunch::PumpMessages(150);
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

// The pane's parts lie where the window has its controls, at every DPI; at 96 DPI the
// strip is at (70, 4), inside Picture1's edge, Picture1 being at (68, 2).
TEST(PaneLayout, IsTheWindowsLayout) {
    for (int dpi : {96, 120, 144, 192}) {
        const shellext::PaneLayout layout = shellext::PaneLayoutAt(dpi);
        EXPECT_EQ(layout.width, frmMain::ClientAt(dpi).width);
        EXPECT_EQ(layout.height, frmMain::ClientAt(dpi).height);
        EXPECT_EQ(layout.fontPixels, frmMain::FontPixels(dpi));
        EXPECT_EQ(layout.parts.size(), std::size(frmMain::kControlLayout) - 1) << "all but picGrid";
        for (const shellext::PanePart& part : layout.parts)
            EXPECT_EQ(part.box, WindowPlace(part.id, dpi)) << part.id << " at " << dpi;
    }
    EXPECT_EQ(WindowPlace(frmMain::kPicName, 96), (frmMain::PixelRect{70, 4, 240, 16}));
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
    const POINT origin = Origin(rect, kDpi);
    ExpectStrip(shot, origin, RecordOf(Bolt()), kDpi);
    ExpectSwatch(shot, origin, frmMain::kLblShirtColor, TableColor(4), kDpi);
    ExpectSwatch(shot, origin, frmMain::kLblPantsColor, TableColor(mdlBot::kRandomColor), kDpi);
    ExpectSwatch(shot, origin, frmMain::kLblTeamShirtColor, TableColor(mdlBot::kRandomColor), kDpi);
    ExpectSwatch(shot, origin, frmMain::kLblTeamPantsColor, TableColor(mdlBot::kNoColor), kDpi);
    // Around the window's area, the host's background colour.
    EXPECT_EQ(shot.At(0, 0), RgbOf(kPaneBackground));
    EXPECT_EQ(shot.At(shot.width - 1, shot.height - 1), RgbOf(kPaneBackground));
    EXPECT_EQ(shot.At(origin.x - 1, origin.y + 50), RgbOf(kPaneBackground));
    // The captions are in the host's text colour.
    const frmMain::PixelRect name = WindowPlace(frmMain::kLblBotPreview, kDpi);
    bool textColour = false;
    for (int y = 0; y < name.height; ++y)
        for (int x = 0; x < name.width; ++x)
            textColour |= shot.At(origin.x + name.x + x, origin.y + name.y + y) == RgbOf(kPaneText);
    EXPECT_TRUE(textColour) << "no pixel of the caption \"Name\" in the text colour";
}

TEST_F(PreviewHandler, EveryKindOfColourAndBadFiles) {
    const RECT rect{0, 0, 400, 200};
    Show(kColours, rect);
    RgbImage shot = Capture(Pane());
    POINT origin = Origin(rect, kDpi);
    ExpectStrip(shot, origin, RecordOf(kColours), kDpi);
    ExpectSwatch(shot, origin, frmMain::kLblShirtColor, TableColor(0), kDpi);
    ExpectSwatch(shot, origin, frmMain::kLblPantsColor, TableColor(13), kDpi);
    ExpectSwatch(shot, origin, frmMain::kLblTeamShirtColor, TableColor(8), kDpi);
    ExpectSwatch(shot, origin, frmMain::kLblTeamPantsColor, TableColor(mdlBot::kNoColor), kDpi);

    // An empty file and one of every byte value show the defaults; the pane is made anew.
    for (const std::string& bad : {std::string(), std::string("\0\r\n\xFF\xFEwait;\r", 9)}) {
        handler_->Unload();
        EXPECT_FALSE(GetWindow(host_, GW_CHILD));
        Initialize(bad);
        ASSERT_EQ(handler_->DoPreview(), S_OK);
        winlaunch::PumpMessages(150);
        shot = Capture(Pane());
        ExpectStrip(shot, origin, RecordOf(bad), kDpi);
        for (int id : {frmMain::kLblShirtColor, frmMain::kLblPantsColor,
                       frmMain::kLblTeamShirtColor, frmMain::kLblTeamPantsColor})
            ExpectSwatch(shot, origin, id, TableColor(mdlBot::kNoColor), kDpi);
    }
}

TEST_F(PreviewHandler, SetRectAndSetWindowMoveThePane) {
    Show(Bolt(), RECT{0, 0, 400, 200});
    HWND pane = Pane();
    const RECT moved{60, 70, 500, 330};
    ASSERT_EQ(handler_->SetRect(&moved), S_OK);
    winlaunch::PumpMessages(150);
    EXPECT_EQ(Pane(), pane) << "the same pane, moved";
    const RECT place = PlaceOf(pane);
    EXPECT_EQ(place.left, moved.left);
    EXPECT_EQ(place.top, moved.top);
    EXPECT_EQ(place.right, moved.right);
    EXPECT_EQ(place.bottom, moved.bottom);
    ExpectStrip(Capture(pane), Origin(moved, kDpi), RecordOf(Bolt()), kDpi);

    // Smaller than the window's area: shown from its top-left corner.
    const RECT small{5, 5, 205, 55};
    ASSERT_EQ(handler_->SetRect(&small), S_OK);
    winlaunch::PumpMessages(150);
    const RgbImage shot = Capture(pane);
    EXPECT_EQ(shot.width, 200);
    EXPECT_EQ(Origin(small, kDpi).x, 0);

    // Another parent.
    HWND other = MakeHost(600, 40, 400, 300);
    const RECT there{0, 0, 400, 300};
    ASSERT_EQ(handler_->SetWindow(other, &there), S_OK);
    winlaunch::PumpMessages(150);
    EXPECT_EQ(GetParent(pane), other);
    EXPECT_FALSE(GetWindow(host_, GW_CHILD));
    ExpectStrip(Capture(pane), Origin(there, kDpi), RecordOf(Bolt()), kDpi);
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
    winlaunch::PumpMessages(150);
    ASSERT_TRUE(Pane());
    ExpectSwatch(Capture(Pane()), Origin(RECT{0, 0, 400, 200}, kDpi), frmMain::kLblShirtColor,
                 TableColor(0), kDpi);
}

TEST_F(PreviewHandler, ClicksAndKeysDoNotCloseIt) {
    Show(Bolt(), RECT{0, 0, 400, 200});
    HWND pane = Pane();
    ASSERT_TRUE(SetForegroundWindow(host_) || GetForegroundWindow() == host_);
    RECT r{};
    GetWindowRect(pane, &r);
    const POINT origin = Origin(RECT{0, 0, 400, 200}, kDpi);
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
        winlaunch::PumpMessages(100);
    }
    EXPECT_EQ(GetFocus(), pane) << "a click puts the focus on the pane";
    for (WORD vk : {WORD('A'), WORD(VK_ESCAPE), WORD(VK_RETURN), WORD(VK_SPACE)}) {
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = vk;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        winlaunch::PumpMessages(100);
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
