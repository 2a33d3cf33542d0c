// The window at the screen's DPI: every control's place and size, the client area, the
// fonts, no caption wider than its label, the name strip pixel for pixel as the portable
// render draws it at that DPI, and the swatches; for frmMain in this process and for
// kolvane.exe as the shell starts it. And the window laid out again when it moves to a
// monitor of another DPI.
//
// Run it as `dpi_tests --dpi N`. Wine reads the DPI once, when a process starts: this
// program sets it in the prefix, starts itself again at that DPI (which kolvane.exe, started
// from there, inherits) and puts the earlier value back when that run is over.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "bot/bot_info.h"
#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "launch.h"
#include "preview/color_table.h"
#include "preview/layout.h"
#include "support/built_in_sheet.h"
#include "support/same_pixels.h"
#include "win_support/picture_pixels.h"
#include "win_support/run_at_dpi.h"
#include "win_support/viewer_test.h"
#include "win32/dpi.h"
#include "window/frm_main.h"
#include "window/paint_name.h"
#include "win32/picture_box.h"

namespace {

using namespace frmMain;
using mdlPaint::RgbImage;
using test_support::Hex;
using test_support::SamePixels;
using win_test::ScreenDpi;

constexpr UINT kWmDpiChanged = 0x02E0;
constexpr wchar_t kRunMarker[] = L"KOLVANE_DPI_TESTS_RUN";

int dpiAsked = 0;  // --dpi

// The font's character height in pixels, 8.25 pt at each DPI the tests run at.
const std::map<int, int> kFontPixels = {{96, 11}, {120, 14}, {144, 17}, {192, 22}};

void NothingOnLoad(HWND) {}

std::wstring Text(HWND hwnd) {
    wchar_t buf[256];
    int n = GetWindowTextW(hwnd, buf, 256);
    return {buf, static_cast<std::size_t>(n)};
}

std::wstring Wide(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::string AsText(const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

// A control's outer rectangle in its parent's client area.
PixelRect PlaceInParent(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

PixelRect ClientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return {0, 0, r.right, r.bottom};
}

// The strip as the portable render draws it at dpi DPI.
RgbImage StripAt(std::span<const std::int16_t> codes, int dpi) {
    const PixelRect box = NameStripAt(dpi);
    return *mdlPaint::RenderName(codes, 1, test_support::BuiltInSheet(), box.width, box.height);
}

std::array<std::int16_t, 15> Name(const char* text) {
    std::array<std::int16_t, 15> codes{};
    for (std::size_t i = 0; i < codes.size() && text[i]; ++i)
        codes[i] = static_cast<unsigned char>(text[i]);
    return codes;
}

mdlPaint::Rgb RgbOf(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// ----- What a window laid out at a DPI looks like -----

// Every control where the layout puts it at dpi (picGrid at its place, the size of the
// sheet), the client area, and the fonts at 8.25 pt for dpi.
void ExpectLaidOutAt(HWND form, int dpi) {
    EXPECT_EQ(AsText(ClientOf(form)), AsText(ClientAt(dpi))) << "client area at " << dpi;
    for (const ControlLayout& c : kControlLayout) {
        HWND control = Control(form, c.id);
        ASSERT_TRUE(control) << c.id;
        PixelRect expected = RectAt(c.twips, dpi);
        if (c.kind == ControlKind::Sheet) expected.width = expected.height = 128;
        EXPECT_EQ(AsText(PlaceInParent(control)), AsText(expected)) << c.id << " at " << dpi;
        if (c.kind == ControlKind::Container || c.kind == ControlKind::Strip ||
            c.kind == ControlKind::Sheet)
            continue;
        LOGFONTW lf{};
        auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_TRUE(font && GetObjectW(font, sizeof lf, &lf)) << c.id;
        EXPECT_EQ(lf.lfHeight, -kFontPixels.at(dpi)) << c.id << " at " << dpi;
        EXPECT_EQ(lf.lfWeight, c.kind == ControlKind::ColorLabel ? FW_BOLD : FW_NORMAL) << c.id;
        EXPECT_EQ(std::wstring(lf.lfFaceName), L"Verdana") << c.id;
    }
}

// What a control may show: its caption, every colour name, or a value.
std::vector<std::wstring> TextsOf(const ControlLayout& c, HWND control) {
    switch (c.kind) {
    case ControlKind::CaptionLabel: return {Text(control)};
    case ControlKind::ColorLabel: {
        std::vector<std::wstring> names;
        for (const preview::ColorRow& row : preview::kColorTable) names.push_back(Wide(row.caption));
        return names;
    }
    // Values of up to three digits, and the text for one the file does not set.
    case ControlKind::ValueLabel: return {L"n/a", L"0", L"150", L"999"};
    case ControlKind::TextBox: return {L"n/a", L"base"};
    default: return {};
    }
}

// Every text a label or the text box shows fits its client area on one line, measured with
// the control's own font.
void ExpectEveryTextFits(HWND form) {
    for (const ControlLayout& c : kControlLayout) {
        HWND control = Control(form, c.id);
        const PixelRect room = ClientOf(control);
        HDC dc = GetDC(control);
        HGDIOBJ before =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        for (const std::wstring& text : TextsOf(c, control)) {
            RECT r{};
            DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            EXPECT_LE(r.right, room.width) << "\"" << winlaunch::Utf8(text) << "\" in control "
                                           << c.id;
            EXPECT_LE(r.bottom, room.height) << "\"" << winlaunch::Utf8(text) << "\" in control "
                                             << c.id;
        }
        SelectObject(dc, before);
        ReleaseDC(control, dc);
    }
}

// ----- frmMain in this process -----

class AtDpi : public testing::Test {
protected:
    void SetUp() override {
        mdlSwitches::BuildGlyphTable();
        form = Load(GetModuleHandleW(nullptr), NothingOnLoad);
        ASSERT_TRUE(form);
    }
    void TearDown() override {
        if (IsWindow(form)) DestroyWindow(form);
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        mdlBot::ClearBot(mdlBot::BotInfo);
    }
    HWND Strip() const { return Control(form, kPicName); }
    HWND form = nullptr;
};

TEST_F(AtDpi, TheProgramRunsAtTheDpiAsked) {
    EXPECT_EQ(ScreenDpi(), dpiAsked);
    EXPECT_EQ(win32::WindowDpi(form), dpiAsked);
}

TEST_F(AtDpi, EveryControlTheClientAreaAndTheFonts) { ExpectLaidOutAt(form, dpiAsked); }

TEST_F(AtDpi, NoTextWiderOrHigherThanItsControl) { ExpectEveryTextFits(form); }

TEST_F(AtDpi, TheNameStripIsThePortableRender) {
    for (const char* name : {"Bolt", "Ranger_of-Doom!", "WWWWWWWWWWWWWWW", "", "\xC1\xE2\x7F\xA0~"}) {
        mdlBot::BotRecord bot;
        bot.NameCodes = Name(name);
        mdlBot::PaintBotName(bot, form);
        EXPECT_TRUE(SamePixels(win_test::PicturePixels(Strip()), StripAt(bot.NameCodes, dpiAsked)))
            << name;
    }
}

COLORREF PaintedBack(HWND form, HWND control) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(form, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(control));
    COLORREF back = GetBkColor(dc);
    DeleteDC(dc);
    return back;
}

std::wstring TempFile(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"kolvane-dpi-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           name;
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr));
    CloseHandle(f);
}

class MovedToAnotherDpi : public AtDpi, public testing::WithParamInterface<int> {};

// WM_DPICHANGED: at the rectangle Windows suggests (which only scales the old one), laid out
// at the new DPI with its client area exact, the strip painted again from BotInfo. The file
// BotInfo came from now names another bot: it is not read again.
TEST_P(MovedToAnotherDpi, LaysTheWindowOutAgainFromTheRecord) {
    const int to = GetParam();
    const std::wstring file = TempFile(L"moved.bot");
    WriteFile(file, "wait;name=\r\nwait;impulse 88\r\nwait;impulse_0\r\nwait;addbot\r\n");
    using mdlBot::BotInfo;
    mdlBot::ClearBot(BotInfo);
    BotInfo.FileName = winlaunch::Utf8(file);
    BotInfo.NameCodes = Name("Moving on");
    BotInfo.Shirt = 12;
    BotInfo.Pants = 9;
    BotInfo.TeamShirt = 14;
    BotInfo.SkillSet = -1;
    BotInfo.Skill = 150;
    mdlBot::PaintBotName(BotInfo, form);
    FillPreview(form);
    frmMain::Show(form);
    const mdlBot::BotRecord before = BotInfo;
    std::map<int, std::pair<std::wstring, COLORREF>> shown;
    for (int id : {int{kLblShirtColor}, int{kLblPantsColor}, int{kLblTeamShirtColor}, int{kLblTeamPantsColor},
                   kLblBotPreview + kSkillLabel, kLblBotPreview + kSkinLabel})
        shown[id] = {Text(Control(form, id)), PaintedBack(form, Control(form, id))};

    RECT was;
    GetWindowRect(form, &was);
    RECT suggested{was.left + 11, was.top + 7,
                   was.left + 11 + MulDiv(was.right - was.left, to, dpiAsked),
                   was.top + 7 + MulDiv(was.bottom - was.top, to, dpiAsked)};
    SendMessageW(form, kWmDpiChanged, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));

    RECT now;
    GetWindowRect(form, &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    ExpectLaidOutAt(form, to);
    ExpectEveryTextFits(form);
    EXPECT_TRUE(SamePixels(win_test::PicturePixels(Strip()), StripAt(before.NameCodes, to)));
    EXPECT_EQ(BotInfo, before);
    for (const auto& [id, look] : shown) {
        EXPECT_EQ(Text(Control(form, id)), look.first) << id;
        EXPECT_EQ(PaintedBack(form, Control(form, id)), look.second) << id;
    }
    DeleteFileW(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(To, MovedToAnotherDpi, testing::Values(96, 120, 144, 192),
                         [](const auto& info) { return std::to_string(info.param) + "Dpi"; });

// ----- kolvane.exe -----

HWND ControlOf(HWND form, int id) {
    if (id == kPicName) return GetDlgItem(GetDlgItem(form, kPicture1), kPicName);
    return GetDlgItem(form, id);
}

std::wstring KolvaneExePath() { return winlaunch::OwnFolder() + L"\\kolvane.exe"; }

class KolvaneExe : public win_test::ViewerTest {};

// kolvane.exe started as the shell starts it, on a bot with the widest colour names.
TEST_F(KolvaneExe, LaysItselfOutAtTheScreensDpi) {
    const std::wstring file = TempFile(L"wide.bot");
    WriteFile(file,
              "wait;name=\r\nwait;impulse 87\r\nwait;impulse 105\r\nwait;impulse 100\r\n"
              "wait;impulse 101\r\nwait;impulse 193\r\nwait;impulse 127\r\nwait;impulse_0\r\n"
              "wait;shirt=\r\nwait;impulse 12\r\nwait;pants=\r\nwait;impulse 9\r\n"
              "wait;teamshirt=\r\nwait;impulse 7\r\nwait;teampants=\r\nwait;rand\r\n"
              "wait;skill=\r\nwait;impulse 150\r\nwait;skin=\r\nwait;impulse 3\r\n"
              "wait;qwskin=\r\nwait;impulse 98\r\nwait;impulse 97\r\nwait;impulse 115\r\n"
              "wait;impulse 101\r\nwait;impulse_0\r\nwait;addbot\r\n");
    Open(winlaunch::Quoted(KolvaneExePath()) + L" " + winlaunch::Quoted(L" " + file));
    ASSERT_FALSE(HasFatalFailure());
    SetCursorPos(0, 0);

    EXPECT_EQ(AsText(ClientOf(form)), AsText(ClientAt(dpiAsked)));
    for (const ControlLayout& c : kControlLayout) {
        PixelRect expected = RectAt(c.twips, dpiAsked);
        if (c.kind == ControlKind::Sheet) expected.width = expected.height = 128;
        EXPECT_EQ(AsText(PlaceInParent(ControlOf(form, c.id))), AsText(expected)) << c.id;
    }

    // The strip on the screen, once painting has settled.
    const std::array<std::int16_t, 15> name = {87, 105, 100, 101, 193, 127};
    const RgbImage want = StripAt(name, dpiAsked);
    RECT strip;
    GetWindowRect(ControlOf(form, kPicName), &strip);
    testing::AssertionResult same = testing::AssertionFailure();
    for (int i = 0; i < 100 && !(same = SamePixels(win_test::ScreenPixels(strip), want)); ++i)
        Sleep(20);
    EXPECT_TRUE(same) << "the strip on the screen";

    // Each swatch in its colour, read 3 pixels in from its corners, past the border and
    // clear of the centred name.
    const std::pair<int, COLORREF> swatches[] = {
        {kLblShirtColor, RGB(255, 255, 0)},
        {kLblPantsColor, RGB(255, 0, 255)},
        {kLblTeamShirtColor, RGB(192, 64, 0)},
        {kLblTeamPantsColor, RGB(64, 64, 64)},
        {kLblBotPreview + kSkillLabel, GetSysColor(COLOR_MENU)},
    };
    const std::pair<int, const wchar_t*> texts[] = {
        {kLblShirtColor, L"BRIGHT YELLOW"}, {kLblPantsColor, L"LIGHT PURPLE"},
        {kLblTeamShirtColor, L"LIGHT BROWN"}, {kLblTeamPantsColor, L"? RANDOM ?"},
        {kLblBotPreview + kSkillLabel, L"150"}, {kTxtQWSkin, L"base"},
    };
    for (const auto& [id, text] : texts) EXPECT_EQ(winlaunch::WindowText(ControlOf(form, id)), text);
    for (const auto& [id, color] : swatches) {
        RECT r;
        GetWindowRect(ControlOf(form, id), &r);
        const POINT corners[] = {{r.left + 3, r.top + 3},
                                 {r.right - 4, r.top + 3},
                                 {r.left + 3, r.bottom - 4},
                                 {r.right - 4, r.bottom - 4}};
        for (POINT p : corners) {
            RgbImage pixel;
            for (int i = 0; i < 100; ++i) {
                pixel = win_test::ScreenPixels({p.x, p.y, p.x + 1, p.y + 1});
                if (pixel.At(0, 0) == RgbOf(color)) break;
                Sleep(20);
            }
            EXPECT_EQ(Hex(pixel.At(0, 0)), Hex(RgbOf(color))) << id << " at " << p.x << "," << p.y;
        }
    }
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosed();
    DeleteFileW(file.c_str());
}

TEST_F(KolvaneExe, DeclaresPerMonitorDpiAwarenessWithFallbacks) {
    HMODULE m = LoadLibraryExW(KolvaneExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    HRSRC manifest = FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_TRUE(manifest);
    std::string text(static_cast<const char*>(LockResource(LoadResource(m, manifest))),
                     SizeofResource(m, manifest));
    FreeLibrary(m);
    // Windows 10 1703 and later: per-monitor v2, 1607: per-monitor; before: "true/pm", which
    // Windows 8.1 reads as per-monitor and Windows 7 and 8 as system-aware.
    EXPECT_NE(text.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(text.find("http://schemas.microsoft.com/SMI/2016/WindowsSettings"), std::string::npos);
    EXPECT_NE(text.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_NE(text.find("http://schemas.microsoft.com/SMI/2005/WindowsSettings"), std::string::npos);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::optional<int> dpi = win_test::DpiArgument(argc, argv);
    if (!dpi || *dpi < 48) {
        fprintf(stderr, "usage: dpi_tests --dpi N [GoogleTest flags]\n");
        return 2;
    }
    dpiAsked = *dpi;
    if (kFontPixels.count(dpiAsked) == 0) {
        fprintf(stderr, "dpi_tests: runs at 96, 120, 144 or 192 DPI\n");
        return 2;
    }
    if (auto code = win_test::RunAgainUnlessAt(dpiAsked, "dpi_tests", kRunMarker)) return *code;
    return RUN_ALL_TESTS();
}
