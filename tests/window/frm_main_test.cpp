// frmMain in this process: its controls and their settings, ShowColor, FillPreview, the
// key preview and the tab order. The window is made with a load step of the test's own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "bot/bot_info.h"
#include "preview/color_table.h"
#include "support/window_at_96.h"
#include "win32/color.h"
#include "win32/picture_box.h"
#include "window/frm_main.h"

namespace {

using namespace frmMain;

void NothingOnLoad(HWND) {}
void UnloadOnLoad(HWND form) { Unload(form); }

// Drops a quit message left by a window that was destroyed.
int TakeQuit() {
    MSG msg;
    return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(msg.wParam)
                                                                      : -1;
}

class FormTest : public testing::Test {
protected:
    void SetUp() override {
        form = Load(GetModuleHandleW(nullptr), NothingOnLoad);
        ASSERT_TRUE(form);
    }
    void TearDown() override {
        if (IsWindow(form)) DestroyWindow(form);
        TakeQuit();
    }
    HWND form = nullptr;
};

std::wstring Text(HWND hwnd) {
    wchar_t buf[256];
    int n = GetWindowTextW(hwnd, buf, 256);
    return {buf, static_cast<std::size_t>(n)};
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t buf[64];
    int n = GetClassNameW(hwnd, buf, 64);
    std::wstring name(buf, n);
    for (auto& c : name) c = static_cast<wchar_t>(towlower(c));
    return name;
}

RECT PlaceInParent(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

enum class Look { CaptionLabel, ValueLabel, ColorLabel, TextBox, Picture };

struct ControlCase {
    int id;
    Look look;
    const wchar_t* text;
    const char* name() const { return test_support::At96(id).name; }
};

void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name(); }

// Each control's look and text; its place and size are the window's pixels at 96 DPI.
const ControlCase kControls[] = {
    {kLblBotPreview + 0, Look::CaptionLabel, L"Name"},
    {kPicture1, Look::Picture, L""},
    {kPicName, Look::Picture, L""},
    {kLblBotPreview + 1, Look::CaptionLabel, L"Shirt"},
    {kLblShirtColor, Look::ColorLabel, L"Not Used"},
    {kLblBotPreview + 5, Look::CaptionLabel, L"Skill"},
    {kLblBotPreview + 8, Look::ValueLabel, L""},
    {kLblBotPreview + 2, Look::CaptionLabel, L"Pants"},
    {kLblPantsColor, Look::ColorLabel, L"Not Used"},
    {kLblBotPreview + 6, Look::CaptionLabel, L"Skin"},
    {kLblBotPreview + 9, Look::ValueLabel, L""},
    {kLblBotPreview + 3, Look::CaptionLabel, L"TeamShirt"},
    {kLblTeamShirtColor, Look::ColorLabel, L"Not Used"},
    {kLblBotPreview + 7, Look::CaptionLabel, L"QWSkin"},
    {kTxtQWSkin, Look::TextBox, L""},
    {kLblBotPreview + 4, Look::CaptionLabel, L"TeamPants"},
    {kLblTeamPantsColor, Look::ColorLabel, L"Not Used"},
    {kPicGrid, Look::Picture, L""},
};

class ControlTest : public FormTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlTest, PlaceSizeTextAndKind) {
    const ControlCase& c = GetParam();
    HWND control = Control(form, c.id);
    ASSERT_TRUE(control);
    EXPECT_EQ(GetDlgCtrlID(control), c.id);
    EXPECT_EQ(GetParent(control), c.id == kPicName ? Control(form, kPicture1) : form);
    RECT r = PlaceInParent(control);
    const PixelRect at96 = test_support::At96(c.id).rect;
    EXPECT_EQ(r.left, at96.x);
    EXPECT_EQ(r.top, at96.y);
    EXPECT_EQ(r.right - r.left, at96.width);
    EXPECT_EQ(r.bottom - r.top, at96.height);
    EXPECT_EQ(Text(control), c.text);
    // Shown with the window, which is still hidden; picGrid never.
    EXPECT_EQ((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0, c.id != kPicGrid);

    LONG style = GetWindowLongW(control, GWL_STYLE);
    LONG ex = GetWindowLongW(control, GWL_EXSTYLE);
    bool border = (style & WS_BORDER) || (ex & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE));
    switch (c.look) {
    case Look::CaptionLabel:
    case Look::ValueLabel:
    case Look::ColorLabel:
        EXPECT_EQ(ClassOf(control), L"static");
        // Every label takes its own clicks; one that did not would pass them to the window.
        EXPECT_TRUE(style & SS_NOTIFY);
        EXPECT_EQ(style & SS_TYPEMASK, c.look == Look::CaptionLabel ? SS_RIGHT : SS_CENTER);
        EXPECT_EQ(border, c.look != Look::CaptionLabel);
        EXPECT_FALSE(style & WS_TABSTOP);
        break;
    case Look::TextBox:
        EXPECT_EQ(ClassOf(control), L"edit");
        EXPECT_TRUE(style & ES_READONLY);
        EXPECT_EQ(style & (ES_CENTER | ES_RIGHT), ES_CENTER);
        EXPECT_FALSE(style & ES_MULTILINE);
        EXPECT_EQ(SendMessageW(control, EM_GETLIMITTEXT, 0, 0), 9);
        EXPECT_TRUE(border);
        break;
    case Look::Picture:
        EXPECT_EQ(ClassOf(control), L"kolvane.picturebox");
        EXPECT_EQ(border, c.id == kPicture1);
        break;
    }
}

class FontTest : public ControlTest {};

TEST_P(FontTest, Verdana825) {
    const ControlCase& c = GetParam();
    auto font = reinterpret_cast<HFONT>(SendMessageW(Control(form, c.id), WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    LOGFONTW lf;
    ASSERT_TRUE(GetObjectW(font, sizeof lf, &lf));
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"Verdana");
    EXPECT_EQ(lf.lfHeight, -MulDiv(825, dpi, 7200));  // 8.25 pt: -11 at 96 DPI
    EXPECT_EQ(lf.lfWeight, c.look == Look::ColorLabel ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_FALSE(lf.lfItalic || lf.lfUnderline || lf.lfStrikeOut);
}

std::string NameOf(const testing::TestParamInfo<ControlCase>& info) { return info.param.name(); }

INSTANTIATE_TEST_SUITE_P(Controls, ControlTest, testing::ValuesIn(kControls), NameOf);

std::vector<ControlCase> TextControls() {
    std::vector<ControlCase> text;
    for (const ControlCase& c : kControls)
        if (c.look != Look::Picture) text.push_back(c);
    return text;
}

INSTANTIATE_TEST_SUITE_P(Controls, FontTest, testing::ValuesIn(TextControls()), NameOf);

TEST_F(FormTest, WindowItself) {
    EXPECT_EQ(Text(form), L"Bot Preview");
    EXPECT_FALSE(IsWindowVisible(form));  // loading does not show it
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, test_support::kClientAt96.width);
    EXPECT_EQ(client.bottom, test_support::kClientAt96.height);
    LONG style = GetWindowLongW(form, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_FALSE(GetWindowLongW(form, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);  // keeps its icon
    EXPECT_TRUE(GetClassLongPtrW(form, GCLP_HICON));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(GetClassLongPtrW(form, GCLP_HICON)), &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(FormTest, ShownCentredOnTheScreen) {
    Show(form);
    EXPECT_TRUE(IsWindowVisible(form));
    RECT r;
    GetWindowRect(form, &r);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
}

TEST(FormLoad, UnloadingDuringTheLoadStepLeavesNoWindowAndQuitsWithZero) {
    EXPECT_EQ(Load(GetModuleHandleW(nullptr), UnloadOnLoad), nullptr);
    EXPECT_EQ(TakeQuit(), 0);
}

void ThrowOnLoad(HWND) { throw 1; }

TEST(FormLoad, AFailureThatEscapesTheLoadStepQuitsWithOne) {
    EXPECT_EQ(Load(GetModuleHandleW(nullptr), ThrowOnLoad), nullptr);
    EXPECT_EQ(TakeQuit(), 1);
}

// ----- Colours -----

// The colours the form sets on a DC for painting the control.
struct Painted {
    COLORREF back, text;
};

Painted PaintedColours(HWND form, HWND control) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(control));
    const Painted painted{GetBkColor(dc), GetTextColor(dc)};
    DeleteDC(dc);
    return painted;
}

TEST_F(FormTest, BackgroundsFollowTheSystemColours) {
    for (int id : {kLblShirtColor, kLblPantsColor, kLblTeamShirtColor, kLblTeamPantsColor}) {
        const Painted painted = PaintedColours(form, Control(form, id));
        EXPECT_EQ(painted.back, GetSysColor(COLOR_INACTIVEBORDER)) << id;
        EXPECT_EQ(painted.text, RGB(0, 0, 0)) << id;
    }
    for (int id : {kLblBotPreview + 8, kLblBotPreview + 9, static_cast<int>(kTxtQWSkin)})
        EXPECT_EQ(PaintedColours(form, Control(form, id)).back, GetSysColor(COLOR_MENU)) << id;
    EXPECT_EQ(PaintedColours(form, Control(form, kLblBotPreview + 3)).back,
              GetSysColor(COLOR_BTNFACE));
}

TEST_F(FormTest, ShowColorSetsCaptionAndSwatch) {
    for (std::int16_t c = 0; c <= 15; ++c) {
        mdlBot::ColorLabel& label = ShownControlOf(form, kLblShirtColor);
        mdlBot::ShowColor(label, c);
        auto row = *preview::ColorFor(c);
        EXPECT_EQ(Text(label.hwnd), std::wstring(row.caption.begin(), row.caption.end())) << c;
        const Painted painted = PaintedColours(form, label.hwnd);
        EXPECT_EQ(painted.back, win32::ResolveColor(row.color, CLR_INVALID)) << c;
        EXPECT_EQ(painted.text, RGB(0, 0, 0)) << c;
    }
}

TEST_F(FormTest, ShowColorOutsideTheTableLeavesTheLabelAsItIs) {
    mdlBot::ColorLabel& label = ShownControlOf(form, kLblPantsColor);
    for (std::int16_t c : {-1, -32768, 16, 32767}) {
        mdlBot::ShowColor(label, c);
        EXPECT_EQ(Text(label.hwnd), L"Not Used") << c;
        EXPECT_EQ(PaintedColours(form, label.hwnd).back, GetSysColor(COLOR_INACTIVEBORDER)) << c;
    }
    mdlBot::ShowColor(label, std::int16_t{4});
    mdlBot::ShowColor(label, std::int16_t{16});
    EXPECT_EQ(Text(label.hwnd), L"RED");
    EXPECT_EQ(PaintedColours(form, label.hwnd).back, RGB(255, 0, 0));
}

TEST_F(FormTest, ShowColorOnTheShownWindowRepaintsTheSwatchAtOnce) {
    Show(form);
    mdlBot::ColorLabel& label = ShownControlOf(form, kLblShirtColor);
    mdlBot::ShowColor(label, std::int16_t{4});
    UpdateWindow(label.hwnd);
    POINT inside{3, 3};  // within the border, left of the caption
    ClientToScreen(label.hwnd, &inside);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, inside.x, inside.y), RGB(255, 0, 0));
    ReleaseDC(nullptr, screen);
}

// ----- FillPreview -----

TEST_F(FormTest, FillPreviewCopiesTheRecord) {
    using mdlBot::BotInfo;
    mdlBot::ClearBot(BotInfo);
    BotInfo.Shirt = 13;
    BotInfo.Pants = -5;
    BotInfo.TeamShirt = 0;
    BotInfo.TeamPants = 14;
    BotInfo.Skill = -32768;
    BotInfo.SkillSet = -1;
    BotInfo.Skin = 0;
    BotInfo.SkinSet = -1;
    BotInfo.QWSkinSet = -1;
    BotInfo.QWSkinCodes = {98, 0, 97, 200, 0, 0, 0, 0, 0};
    mdlBot::BotRecord before = BotInfo;
    FillPreview(form);
    EXPECT_EQ(BotInfo, before);
    EXPECT_EQ(Text(Control(form, kLblShirtColor)), L"BRIGHT BLUE");
    EXPECT_EQ(Text(Control(form, kLblPantsColor)), L"Not Used");
    EXPECT_EQ(Text(Control(form, kLblTeamShirtColor)), L"WHITE");
    EXPECT_EQ(Text(Control(form, kLblTeamPantsColor)), L"? RANDOM ?");
    EXPECT_EQ(Text(Control(form, kLblBotPreview + 8)), L"-32768");
    EXPECT_EQ(Text(Control(form, kLblBotPreview + 9)), L"0");
    // Code 200 is the character that byte 200 stands for in the ANSI code page.
    wchar_t c200 = 0;
    const char byte200 = static_cast<char>(200);
    MultiByteToWideChar(CP_ACP, 0, &byte200, 1, &c200, 1);
    EXPECT_EQ(Text(Control(form, kTxtQWSkin)), std::wstring(L"ba") + c200);
    mdlBot::ClearBot(BotInfo);
}

TEST_F(FormTest, FillPreviewOfAClearedRecord) {
    mdlBot::ClearBot(mdlBot::BotInfo);
    FillPreview(form);
    for (int id : {kLblShirtColor, kLblPantsColor, kLblTeamShirtColor, kLblTeamPantsColor})
        EXPECT_EQ(Text(Control(form, id)), L"Not Used");
    EXPECT_EQ(Text(Control(form, kLblBotPreview + 8)), L"n/a");
    EXPECT_EQ(Text(Control(form, kLblBotPreview + 9)), L"n/a");
    EXPECT_EQ(Text(Control(form, kTxtQWSkin)), L"n/a");
}

// ----- Messages -----

MSG Message(HWND to, UINT message, WPARAM wp) {
    MSG msg{};
    msg.hwnd = to;
    msg.message = message;
    msg.wParam = wp;
    return msg;
}

TEST_F(FormTest, CharactersTypedIntoAControlGoToTheWindow) {
    MSG msg = Message(Control(form, kTxtQWSkin), WM_CHAR, 'x');
    EXPECT_FALSE(PreviewMessage(form, msg));
    EXPECT_EQ(msg.hwnd, form);
    DispatchMessageW(&msg);
    EXPECT_FALSE(IsWindow(form));
    EXPECT_EQ(TakeQuit(), 0);
}

TEST_F(FormTest, MessagesOfOtherWindowsAreLeftAlone) {
    HWND other =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MSG msg = Message(other, WM_CHAR, 'x');
    EXPECT_FALSE(PreviewMessage(form, msg));
    EXPECT_EQ(msg.hwnd, other);
    msg = Message(other, WM_KEYDOWN, VK_TAB);
    EXPECT_FALSE(PreviewMessage(form, msg));
    DestroyWindow(other);
}

void PressTab(HWND form, bool shift) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg = Message(GetFocus(), WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(PreviewMessage(form, msg));  // Tab is no character: not translated
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

TEST_F(FormTest, TabOrder) {
    Show(form);
    SetForegroundWindow(form);
    SetFocus(Control(form, kPicture1));
    const int forward[] = {kPicName, kTxtQWSkin, kPicture1, kPicName};
    for (int id : forward) {
        PressTab(form, false);
        EXPECT_EQ(GetFocus(), Control(form, id)) << id;
    }
    const int backward[] = {kPicture1, kTxtQWSkin, kPicName};
    for (int id : backward) {
        PressTab(form, true);
        EXPECT_EQ(GetFocus(), Control(form, id)) << id;
    }
}

TEST_F(FormTest, ClicksOnColourLabelsAndPicture1DoNothing) {
    for (int id : {kLblShirtColor, kLblPantsColor, kLblTeamShirtColor, kLblTeamPantsColor})
        SendMessageW(form, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                     reinterpret_cast<LPARAM>(Control(form, id)));
    SendMessageW(Control(form, kPicture1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(240, 16));
    EXPECT_TRUE(IsWindow(form));
}

struct CloseCase {
    const char* name;
    int id;  // 0: the window itself
    UINT message;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseTest : public FormTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, Unloads) {
    HWND to = GetParam().id ? Control(form, GetParam().id) : form;
    SendMessageW(to, GetParam().message, GetParam().message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, 0);
    EXPECT_FALSE(IsWindow(form));
    EXPECT_EQ(TakeQuit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Events, CloseTest, testing::ValuesIn(std::vector<CloseCase>{
    {"surface", 0, WM_LBUTTONDOWN},
    {"picName", kPicName, WM_LBUTTONDOWN},
    {"txtQWSkin", kTxtQWSkin, WM_LBUTTONDOWN},
    {"label0", kLblBotPreview + 0, WM_LBUTTONDOWN},
    {"label9", kLblBotPreview + 9, WM_LBUTTONDOWN},
    {"close", 0, WM_CLOSE},
}), [](const auto& info) { return std::string(info.param.name); });

// ----- The picture box -----

TEST(PictureBox, KeepsItsImageAndSizesItselfToAPicture) {
    ASSERT_TRUE(win32::RegisterPictureBox(GetModuleHandleW(nullptr)));
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND box = win32::CreatePictureBox(parent, 7, 10, 10, 50, 20, WS_VISIBLE, 0);
    ASSERT_TRUE(box);
    SIZE size = win32::PictureSize(box);
    EXPECT_EQ(size.cx, 50);
    EXPECT_EQ(size.cy, 20);
    HDC dc = win32::PictureDC(box);
    EXPECT_EQ(GetPixel(dc, 49, 19), RGB(0, 0, 0));  // black background
    SetPixel(dc, 3, 4, RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(10, 20, 30));
    win32::PictureClear(box);
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(0, 0, 0));

    // White, with a red last pixel.
    mdlPaint::IndexedImage picture;
    picture.width = 128;
    picture.height = 64;
    picture.palette[1] = {255, 255, 255};
    picture.palette[2] = {255, 0, 0};
    picture.pixels.assign(128 * 64, 1);
    picture.pixels.back() = 2;
    win32::PictureSetImage(box, picture);
    size = win32::PictureSize(box);
    EXPECT_EQ(size.cx, 128);
    EXPECT_EQ(size.cy, 64);
    RECT client;
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, 128);
    EXPECT_EQ(client.bottom, 64);
    dc = win32::PictureDC(box);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 127, 63), RGB(255, 0, 0));

    // A picture with fewer pixels than its size changes nothing.
    mdlPaint::IndexedImage shortOfPixels = picture;
    shortOfPixels.width = 200;
    win32::PictureSetImage(box, shortOfPixels);
    EXPECT_EQ(win32::PictureSize(box).cx, 128);
    EXPECT_EQ(GetPixel(win32::PictureDC(box), 127, 63), RGB(255, 0, 0));
    DestroyWindow(parent);
}

}  // namespace
