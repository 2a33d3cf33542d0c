// kolvane.exe as a user meets it: started with exact command lines (as the shell or a
// person starts it), read through its controls' texts and the screen's pixels, and closed
// by real input sent with SendInput.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "glyphs/glyph_table.h"
#include "glyphs/name_render.h"
#include "launch.h"
#include "support/built_in_sheet.h"
#include "support/same_pixels.h"
#include "support/window_at_96.h"
#include "win_support/bitmap_pixels.h"
#include "win_support/viewer_test.h"
#include "preview/layout.h"

namespace {

using namespace frmMain;
using win_test::Press;
using winlaunch::Quoted;

// How long an input that must not close the window is given to do so anyway.
constexpr DWORD kSettle = 300;

// A scheme in which COLOR_MENU and COLOR_INACTIVEBORDER differ from every colour of the
// table, from white and from the window's face.
constexpr COLORREF kMenuColor = RGB(0x30, 0x60, 0x90);
constexpr COLORREF kInactiveBorderColor = RGB(0x90, 0x30, 0x60);

// ----- Files -----

void WriteFile(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << winlaunch::Utf8(path);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(f);
}

void CopyExe(const std::wstring& to) {
    ASSERT_TRUE(CopyFileW((winlaunch::OwnFolder() + L"\\kolvane.exe").c_str(), to.c_str(), FALSE))
        << winlaunch::Utf8(to);
}

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else DeleteFileW(path.c_str());
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}

const char kBolt[] =
    "// a bot for the tests\r\n"
    "wait;name=\r\nwait;impulse 66\r\nwait;impulse 111\r\nwait;impulse_0\r\n"
    "wait;shirt=\r\nwait;impulse 4\r\n"
    "wait;pants=\r\nwait;rand\r\n"
    "wait;teamshirt=\r\nwait;impulse 3\r\n"
    "wait;skill=\r\nwait;impulse 150\r\n"
    "wait;skin=\r\nwait;impulse 3\r\n"
    "wait;qwskin=\r\nwait;impulse 98\r\nwait;impulse 97\r\nwait;impulse 115\r\n"
    "wait;impulse 101\r\nwait;impulse_0\r\n"
    "wait;addbot\r\n";

// Bytes of every value, NUL and line ends included, around one colour entry.
std::string Binary(bool withEntry) {
    std::string bytes;
    for (int round = 0; round < 64; ++round)
        for (int b = 255; b >= 0; --b) bytes += static_cast<char>(b);
    if (withEntry) bytes.insert(5000, "\r\nwait;shirt=\r\nwait;impulse 4\r\n\r\n");
    return bytes;
}

// The test's folder in %TEMP%: bot files and copies of kolvane.exe, with and without blanks
// and other characters in their paths.
struct Files {
    std::wstring root, bots, myBots, wideBots, exe, toolsExe;

    void Make() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root = std::wstring(temp) + L"kolvane-tests-" + std::to_wstring(GetCurrentProcessId());
        bots = root + L"\\bots";
        myBots = root + L"\\My Bots";
        wideBots = root + L"\\B\u00F8ts \u2713 \u00E9t\u00E9";
        for (const std::wstring& d : {root, bots, myBots, wideBots, root + L"\\bin",
                                      root + L"\\My Tools"})
            CreateDirectoryW(d.c_str(), nullptr);
        exe = root + L"\\bin\\kolvane.exe";
        toolsExe = root + L"\\My Tools\\kolvane.exe";
        CopyExe(exe);
        CopyExe(toolsExe);
        WriteFile(bots + L"\\bolt.bot", kBolt);
        WriteFile(myBots + L"\\Bolt.bot", kBolt);
        WriteFile(wideBots + L"\\B\u00F8lt \u2713.bot", kBolt);
        WriteFile(myBots + L"\\empty.bot", "");
        WriteFile(myBots + L"\\binary.bot", Binary(false));
        WriteFile(myBots + L"\\binary entry.bot", Binary(true));
    }
};

Files files;

class Environment : public testing::Environment {
public:
    void SetUp() override {
        files.Make();
        int elements[] = {COLOR_MENU, COLOR_INACTIVEBORDER};
        COLORREF values[] = {kMenuColor, kInactiveBorderColor};
        ASSERT_TRUE(SetSysColors(2, elements, values));
        ASSERT_EQ(GetSysColor(COLOR_MENU), kMenuColor);
        ASSERT_EQ(GetSysColor(COLOR_INACTIVEBORDER), kInactiveBorderColor);
        SetCursorPos(0, 0);
    }
    void TearDown() override { RemoveTree(files.root); }
};

[[maybe_unused]] const auto* const kEnvironment =
    testing::AddGlobalTestEnvironment(new Environment);

std::wstring Kolvane() { return Quoted(files.toolsExe); }

// ----- Input -----

void MoveMouse(POINT screen) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (screen.x * 65536 + 32768) / GetSystemMetrics(SM_CXSCREEN);
    in.mi.dy = (screen.y * 65536 + 32768) / GetSystemMetrics(SM_CYSCREEN);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    POINT now{};
    for (int i = 0; i < 200; ++i) {
        GetCursorPos(&now);
        if (now.x == screen.x && now.y == screen.y) return;
        Sleep(5);
    }
    ADD_FAILURE() << "the mouse did not reach " << screen.x << "," << screen.y;
}

void Click(POINT screen, int times = 1) {
    MoveMouse(screen);
    std::vector<INPUT> in;
    for (int i = 0; i < times; ++i)
        for (DWORD flag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
            INPUT e{};
            e.type = INPUT_MOUSE;
            e.mi.dwFlags = flag;
            in.push_back(e);
        }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Runs this process's own messages for a while (for its own window).
void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    }
}

// ----- Reading the window -----

struct Pixels {
    mdlPaint::RgbImage image;
    COLORREF At(int x, int y) const {
        const mdlPaint::Rgb c = image.At(x, y);
        return RGB(c.r, c.g, c.b);
    }
};

// A rectangle of the screen as it is shown.
Pixels CaptureScreen(POINT origin, int width, int height) {
    return {win_test::ScreenPixels({origin.x, origin.y, origin.x + width, origin.y + height})};
}

// The client area as it is on the screen.
Pixels Capture(HWND form) {
    RECT client;
    GetClientRect(form, &client);
    POINT origin{0, 0};
    ClientToScreen(form, &origin);
    return CaptureScreen(origin, client.right, client.bottom);
}

// A control as it is on the screen, border included.
Pixels CaptureControl(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    return CaptureScreen({r.left, r.top}, r.right - r.left, r.bottom - r.top);
}

std::string Hex(COLORREF c) {
    char buf[16];
    snprintf(buf, sizeof buf, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

struct Box {
    int x, y, width, height;
    POINT Centre() const { return {x + width / 2, y + height / 2}; }
};

// A control's place in the client area, as the window has it at 96 DPI.
constexpr Box BoxAt96(int id) {
    const PixelRect r = test_support::At96(id).rect;
    return {r.x, r.y, r.width, r.height};
}

constexpr Box kShirtColor = BoxAt96(kLblShirtColor), kPantsColor = BoxAt96(kLblPantsColor),
    kTeamShirtColor = BoxAt96(kLblTeamShirtColor), kTeamPantsColor = BoxAt96(kLblTeamPantsColor),
    kSkill = BoxAt96(kLblBotPreview + kSkillLabel), kSkin = BoxAt96(kLblBotPreview + kSkinLabel),
    kQWSkin = BoxAt96(kTxtQWSkin);

// The four inner corners of a box, 3 pixels in from its outer edge: past any border, clear
// of its centred text.
std::vector<POINT> InnerCorners(const Box& b) {
    return {{b.x + 3, b.y + 3}, {b.x + b.width - 4, b.y + 3}, {b.x + 3, b.y + b.height - 4},
            {b.x + b.width - 4, b.y + b.height - 4}};
}

// ----- The program under test -----

struct Shown {
    const wchar_t *shirt, *pants, *teamShirt, *teamPants, *skill, *skin, *qwskin;
};

constexpr Shown kBoltShown{L"RED", L"? RANDOM ?", L"GREEN", L"Not Used", L"150", L"3", L"base"};
constexpr Shown kNothingShown{L"Not Used", L"Not Used", L"Not Used", L"Not Used",
                              L"n/a",      L"n/a",      L"n/a"};

class KolvaneTest : public win_test::ViewerTest {
protected:
    void OpenBolt() { Open(Kolvane() + L" " + Quoted(L" " + files.myBots + L"\\Bolt.bot")); }

    HWND Ctl(int id) const {
        if (id == kPicName) return GetDlgItem(GetDlgItem(form, kPicture1), kPicName);
        return GetDlgItem(form, id);
    }

    void ExpectShown(const Shown& s) {
        EXPECT_EQ(win_test::ValueTexts(form),
                  (std::vector<std::wstring>{s.shirt, s.pants, s.teamShirt, s.teamPants, s.skill,
                                             s.skin, s.qwskin}));
    }

    POINT ToScreen(POINT client) const {
        ClientToScreen(form, &client);
        return client;
    }

    void ClickClient(POINT client, int times = 1) { Click(ToScreen(client), times); }

    HWND Focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
        return info.hwndFocus;
    }

    void ExpectStillOpen() {
        Sleep(kSettle);
        EXPECT_TRUE(process.Running()) << "the window closed";
        EXPECT_TRUE(IsWindow(form));
    }

    // The colour a box of the window shows, once painting has settled.
    void ExpectBoxColour(const Box& box, COLORREF expected, const char* what) {
        Pixels p;
        for (int i = 0; i < 100; ++i) {
            p = Capture(form);
            bool all = true;
            for (POINT c : InnerCorners(box)) all = all && p.At(c.x, c.y) == expected;
            if (all) break;
            Sleep(20);
        }
        for (POINT c : InnerCorners(box))
            EXPECT_EQ(Hex(p.At(c.x, c.y)), Hex(expected)) << what << " at " << c.x << "," << c.y;
    }
};

// ----- The window and its controls -----

TEST_F(KolvaneTest, WindowGeometryAndStyle) {
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, test_support::kClientAt96.width);
    EXPECT_EQ(client.bottom, test_support::kClientAt96.height);
    LONG style = GetWindowLongW(form, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    RECT r;
    GetWindowRect(form, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosed();
}

TEST_F(KolvaneTest, EveryControlsText) {
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    const wchar_t* captions[] = {L"Name", L"Shirt", L"Pants", L"TeamShirt", L"TeamPants",
                                 L"Skill", L"Skin",  L"QWSkin", L"150",     L"3"};
    for (int i = 0; i < kLabelCount; ++i)
        EXPECT_EQ(winlaunch::WindowText(Ctl(kLblBotPreview + i)), captions[i]) << "lblBotPreview(" << i << ")";
    ExpectShown(kBoltShown);
    EXPECT_TRUE(Ctl(kPicName));
    EXPECT_TRUE(IsWindowVisible(Ctl(kPicName)));
    EXPECT_FALSE(IsWindowVisible(Ctl(kPicGrid)));
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosed();
}

TEST(KolvaneExe, CarriesItsIconManifestAndVersion) {
    std::wstring exe = winlaunch::OwnFolder() + L"\\kolvane.exe";
    HMODULE m = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(m);
    HRSRC group = FindResourceW(m, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_TRUE(group);
    // The icon group's one entry: 32 x 32, 16 colours, 4 bits per pixel.
    auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(m, group)));
    ASSERT_EQ(SizeofResource(m, group), 6u + 14u);
    EXPECT_EQ(dir[4], 1);
    EXPECT_EQ(dir[6], 32);
    EXPECT_EQ(dir[7], 32);
    EXPECT_EQ(dir[8], 16);
    EXPECT_EQ(dir[12] | dir[13] << 8, 4);
    HRSRC manifest = FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_TRUE(manifest);
    std::string text(static_cast<const char*>(LockResource(LoadResource(m, manifest))),
                     SizeofResource(m, manifest));
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
    FreeLibrary(m);

    DWORD size = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
    wchar_t* name = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\OriginalFilename",
                               reinterpret_cast<void**>(&name), &length));
    EXPECT_EQ(std::wstring(name), L"kolvane.exe");
}

// ----- Command lines -----

struct LineCase {
    const char* name;
    std::wstring (*line)();
    Shown shown;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public KolvaneTest, public testing::WithParamInterface<LineCase> {};

TEST_P(CommandLine, ShowsWhatThePathNames) {
    Open(GetParam().line());
    ASSERT_FALSE(HasFatalFailure());
    ExpectShown(GetParam().shown);
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosed();
}

std::wstring MyBolt() { return files.myBots + L"\\Bolt.bot"; }

INSTANTIATE_TEST_SUITE_P(Forms, CommandLine, testing::ValuesIn(std::vector<LineCase>{
    {"BarePath", [] { return Kolvane() + L" " + files.bots + L"\\bolt.bot"; }, kBoltShown},
    {"BarePathWithBlanks", [] { return Kolvane() + L" " + MyBolt(); }, kBoltShown},
    {"ShellVerb", [] { return Kolvane() + L" " + Quoted(L" " + MyBolt()); }, kBoltShown},
    {"QuotedPath", [] { return Kolvane() + L" " + Quoted(MyBolt()); }, kBoltShown},
    {"QuotesAroundWords",
     [] { return Kolvane() + L" open " + Quoted(MyBolt()) + L" right now"; }, kBoltShown},
    {"ThreeQuotes", [] { return Kolvane() + L" " + Quoted(MyBolt()) + L" x\""; }, kBoltShown},
    {"BlanksAfterABarePath", [] { return Kolvane() + L" " + MyBolt() + L"   "; }, kBoltShown},
    {"BlanksInsideTheQuotes", [] { return Kolvane() + L" \"  " + MyBolt() + L"  \""; },
     kBoltShown},
    {"TabsAfterTheName", [] { return Kolvane() + L"\t\t" + Quoted(L" " + MyBolt()); },
     kBoltShown},
    {"UnquotedProgram", [] { return files.exe + L" " + files.bots + L"\\bolt.bot"; },
     kBoltShown},
    {"WideCharacters",
     [] { return Kolvane() + L" " + Quoted(L" " + files.wideBots + L"\\B\u00F8lt \u2713.bot"); },
     kBoltShown},
    {"TwoAdjacentQuotes", [] { return Kolvane() + L" \"\""; }, kNothingShown},
    {"OneStrayQuote", [] { return Kolvane() + L" \"" + MyBolt(); }, kNothingShown},
    {"StrayQuoteAtTheEnd", [] { return Kolvane() + L" " + MyBolt() + L"\""; }, kNothingShown},
}), [](const auto& info) { return std::string(info.param.name); });

class NoArgument : public KolvaneTest, public testing::WithParamInterface<LineCase> {};

TEST_P(NoArgument, EndsWithoutShowingAWindow) {
    std::optional<DWORD> code = win_test::RunWithoutWindow(GetParam().line());
    ASSERT_TRUE(code) << "still running";
    EXPECT_EQ(*code, 0u);
}

INSTANTIATE_TEST_SUITE_P(Forms, NoArgument, testing::ValuesIn(std::vector<LineCase>{
    {"QuotedProgram", [] { return Kolvane(); }, {}},
    {"BlanksAfterTheProgram", [] { return Kolvane() + L"  \t "; }, {}},
    {"UnquotedProgram", [] { return files.exe; }, {}},
}), [](const auto& info) { return std::string(info.param.name); });

// ----- Bad input: the window comes up with what the record holds -----

INSTANTIATE_TEST_SUITE_P(BadInput, CommandLine, testing::ValuesIn(std::vector<LineCase>{
    {"MissingFile", [] { return Kolvane() + L" " + Quoted(L" " + files.myBots + L"\\none.bot"); },
     kNothingShown},
    {"Folder", [] { return Kolvane() + L" " + Quoted(L" " + files.myBots); }, kNothingShown},
    {"EmptyFile", [] { return Kolvane() + L" " + Quoted(L" " + files.myBots + L"\\empty.bot"); },
     kNothingShown},
    {"BinaryFile",
     [] { return Kolvane() + L" " + Quoted(L" " + files.myBots + L"\\binary.bot"); },
     kNothingShown},
    {"BinaryFileWithAnEntry",
     [] { return Kolvane() + L" " + Quoted(L" " + files.myBots + L"\\binary entry.bot"); },
     Shown{L"RED", L"Not Used", L"Not Used", L"Not Used", L"n/a", L"n/a", L"n/a"}},
}), [](const auto& info) { return std::string(info.param.name); });

TEST_F(KolvaneTest, HugeFile) {
    // 48 MiB: an entry, a line of 40 MiB, another entry, then 8 MiB of short lines.
    std::string bytes = "wait;shirt=\r\nwait;impulse 4\r\n";
    bytes += std::string(40 << 20, 'x');
    bytes += "\r\nwait;skill=\r\nwait;impulse 77\r\n";
    while (bytes.size() < (48u << 20)) bytes += "wait;impulse 1\r\n";
    std::wstring path = files.myBots + L"\\huge.bot";
    WriteFile(path, bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    Open(Kolvane() + L" " + Quoted(L" " + path));
    ASSERT_FALSE(HasFatalFailure());
    ExpectShown({L"RED", L"Not Used", L"Not Used", L"Not Used", L"77", L"n/a", L"n/a"});
    ClickClient({5, 30});
    ExpectClosed();
    DeleteFileW(path.c_str());
}

// ----- The name strip, read back from the screen -----

// The strip as the portable render draws the name codes, zeros after them.
mdlPaint::RgbImage ExpectedStrip(const std::vector<int>& codes) {
    mdlSwitches::BuildGlyphTable();
    std::vector<std::int16_t> name(15, 0);
    for (std::size_t i = 0; i < codes.size() && i < name.size(); ++i)
        name[i] = static_cast<std::int16_t>(codes[i]);
    return *mdlPaint::RenderName(name, 1, test_support::BuiltInSheet(),
                                 mdlPaint::kNameStripWidth, mdlPaint::kNameStripHeight);
}

// A bot file with the name given by its codes (one value line each, then the zero line),
// or with no name line at all when there are none.
std::string BotNamed(const std::vector<int>& codes) {
    std::string bot = "wait;shirt=\r\nwait;impulse 4\r\n";
    if (!codes.empty()) {
        bot += "wait;name=\r\n";
        for (int c : codes) bot += "wait;impulse " + std::to_string(c) + "\r\n";
        bot += "wait;impulse_0\r\n";
    }
    return bot + "wait;addbot\r\n";
}

std::vector<int> Codes(const char* text) {
    std::vector<int> codes;
    for (; *text; ++text) codes.push_back(static_cast<unsigned char>(*text));
    return codes;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> codes;
    for (int c = first; c <= last; ++c) codes.push_back(c);
    return codes;
}

struct NameCase {
    const char* name;
    std::vector<int> codes;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameStrip : public KolvaneTest {
protected:
    void OpenNamed(const char* caseName, const std::vector<int>& codes) {
        std::wstring path = files.bots + L"\\name-" + winlaunch::Wide(caseName) + L".bot";
        WriteFile(path, BotNamed(codes));
        Open(Kolvane() + L" " + Quoted(L" " + path));
    }

    // Waits until the strip on the screen shows the name, then tells how far it is from it.
    testing::AssertionResult Shown(const std::vector<int>& codes) {
        const mdlPaint::RgbImage want = ExpectedStrip(codes);
        testing::AssertionResult same = testing::AssertionFailure();
        for (int i = 0; i < 100; ++i) {
            same = test_support::SamePixels(CaptureControl(Ctl(kPicName)).image, want);
            if (same) break;
            Sleep(20);
        }
        return same;
    }
};

class NameStrips : public NameStrip, public testing::WithParamInterface<NameCase> {};

TEST_P(NameStrips, ShowThePortableRender) {
    SetCursorPos(0, 0);
    OpenNamed(GetParam().name, GetParam().codes);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Shown(GetParam().codes));
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosed();
}

INSTANTIATE_TEST_SUITE_P(Names, NameStrips, testing::ValuesIn(std::vector<NameCase>{
    {"WorkedExample", {66, 111, 116}},
    {"FifteenCharacters", Codes("Ranger_of-Doom!")},
    {"Codes1To15HaveNoGlyph", Range(1, 15)},
    {"Codes16To30HaveNoGlyph", Range(16, 30)},
    {"Codes31And255BetweenLetters", {65, 31, 66, 255, 67}},
    {"Code127And128To141", Range(127, 141)},
    {"Codes142To156", Range(142, 156)},
    {"Codes157To159And193And160", {157, 158, 159, 193, 160, 65}},
    {"CodesBelow0AndAbove255", {-1, 65, 256, 66, -32768, 67, 32767, 1000}},
    {"NoName", {}},
}), [](const auto& info) { return std::string(info.param.name); });

LRESULT CALLBACK CoverProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(NameStrip, RepaintsItselfWhenUncovered) {
    SetCursorPos(0, 0);
    const std::vector<int> codes = Codes("Uncovered again");
    OpenNamed("uncovered", codes);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Shown(codes));

    // A white window of this process over the strip, shown without taking the activation.
    WNDCLASSW wc{};
    wc.lpfnWndProc = CoverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"kolvane.test.cover";
    RegisterClassW(&wc);
    RECT r;
    GetWindowRect(Ctl(kPicName), &r);
    HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                                 wc.lpszClassName, L"", WS_POPUP, r.left - 10, r.top - 10,
                                 r.right - r.left + 20, r.bottom - r.top + 20, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    ASSERT_TRUE(cover);
    ShowWindow(cover, SW_SHOWNOACTIVATE);
    Pixels covered;
    for (int i = 0; i < 100; ++i) {
        Pump(20);
        covered = CaptureControl(Ctl(kPicName));
        if (covered.At(0, 0) == RGB(255, 255, 255) && covered.At(239, 15) == RGB(255, 255, 255))
            break;
    }
    EXPECT_EQ(Hex(covered.At(0, 0)), "FFFFFF") << "the strip was not covered";
    EXPECT_EQ(Hex(covered.At(239, 15)), "FFFFFF") << "the strip was not covered";

    DestroyWindow(cover);
    Pump(50);
    EXPECT_TRUE(Shown(codes)) << "after uncovering";
    EXPECT_TRUE(process.Running());
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosed();
}

// ----- Swatches, read back from the screen -----

struct Swatch {
    const char* line;  // the colour's value line in the file; null: no colour entry
    const wchar_t* caption;
    COLORREF color;
};

// Four at a time: shirt, pants, team shirt, team pants.
struct SwatchCase {
    const char* name;
    Swatch swatches[4];
};

void PrintTo(const SwatchCase& c, std::ostream* os) { *os << c.name; }

const SwatchCase kSwatches[] = {
    {"Colours0to3",
     {{"wait;impulse 0", L"WHITE", RGB(255, 255, 255)},
      {"wait;impulse 1", L"BROWN", RGB(128, 64, 0)},
      {"wait;impulse 2", L"LIGHT BLUE", RGB(128, 255, 255)},
      {"wait;impulse 3", L"GREEN", RGB(0, 255, 0)}}},
    {"Colours4to7",
     {{"wait;impulse 4", L"RED", RGB(255, 0, 0)},
      {"wait;impulse 5", L"GOLD", RGB(255, 192, 128)},
      {"wait;impulse 6", L"ORANGE", RGB(255, 128, 0)},
      {"wait;impulse 7", L"LIGHT BROWN", RGB(192, 64, 0)}}},
    {"Colours8to11",
     {{"wait;impulse 8", L"PURPLE", RGB(128, 0, 128)},
      {"wait;impulse 9", L"LIGHT PURPLE", RGB(255, 0, 255)},
      {"wait;impulse 10", L"LIGHT GREY", RGB(224, 224, 224)},
      {"wait;impulse 11", L"AQUA", RGB(0, 192, 192)}}},
    {"Colours12to14",
     {{"wait;impulse 12", L"BRIGHT YELLOW", RGB(255, 255, 0)},
      {"wait;impulse 13", L"BRIGHT BLUE", RGB(0, 0, 255)},
      {"wait;impulse 14", L"? RANDOM ?", RGB(64, 64, 64)},
      {"wait;rand", L"? RANDOM ?", RGB(64, 64, 64)}}},
    // 15 only ever comes from the cleared record; a negative value is kept by the reader and
    // leaves the label as loaded; the reader lowers 20 to 14.
    {"NotGivenNegativeAndAbove",
     {{nullptr, L"Not Used", kInactiveBorderColor},
      {"wait;impulse -3", L"Not Used", kInactiveBorderColor},
      {"wait;impulse -32768", L"Not Used", kInactiveBorderColor},
      {"wait;impulse 20", L"? RANDOM ?", RGB(64, 64, 64)}}},
};

class Swatches : public KolvaneTest, public testing::WithParamInterface<SwatchCase> {};

TEST_P(Swatches, CaptionBackgroundAndBlackText) {
    const char* keywords[] = {"wait;shirt=", "wait;pants=", "wait;teamshirt=", "wait;teampants="};
    const int ids[] = {kLblShirtColor, kLblPantsColor, kLblTeamShirtColor, kLblTeamPantsColor};
    const Box boxes[] = {kShirtColor, kPantsColor, kTeamShirtColor, kTeamPantsColor};
    std::string bot;
    for (int i = 0; i < 4; ++i)
        if (GetParam().swatches[i].line)
            bot += std::string(keywords[i]) + "\r\n" + GetParam().swatches[i].line + "\r\n";
    bot += "wait;addbot\r\n";
    std::wstring path = files.bots + L"\\" + winlaunch::Wide(GetParam().name) + L".bot";
    WriteFile(path, bot);
    Open(Kolvane() + L" " + Quoted(L" " + path));
    ASSERT_FALSE(HasFatalFailure());
    SetCursorPos(0, 0);
    for (int i = 0; i < 4; ++i) {
        const Swatch& s = GetParam().swatches[i];
        EXPECT_EQ(winlaunch::WindowText(Ctl(ids[i])), s.caption) << i;
        ExpectBoxColour(boxes[i], s.color, keywords[i]);
        // The text is black on every background: its darkest pixel is black.
        Pixels p = Capture(form);
        COLORREF darkest = RGB(255, 255, 255);
        int darkestSum = 3 * 255;
        for (int y = boxes[i].y + 2; y < boxes[i].y + boxes[i].height - 2; ++y)
            for (int x = boxes[i].x + 2; x < boxes[i].x + boxes[i].width - 2; ++x) {
                COLORREF c = p.At(x, y);
                int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
                if (sum < darkestSum) darkestSum = sum, darkest = c;
            }
        EXPECT_EQ(Hex(darkest), "000000") << keywords[i];
    }
    ExpectBoxColour(kSkill, kMenuColor, "skill");
    ExpectBoxColour(kSkin, kMenuColor, "skin");
    ExpectBoxColour(kQWSkin, kMenuColor, "QW skin");
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosed();
}

INSTANTIATE_TEST_SUITE_P(Values, Swatches, testing::ValuesIn(kSwatches),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- Closing on clicks -----

struct ClickCase {
    const char* name;
    POINT at;  // client coordinates
    bool closes;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class Clicks : public KolvaneTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, CloseOrNot) {
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    ClickClient(GetParam().at);
    if (GetParam().closes) {
        ExpectClosed();
        return;
    }
    ExpectStillOpen();
    ClickClient({5, 30});  // and the window still closes on a click on its surface
    ExpectClosed();
}

INSTANTIATE_TEST_SUITE_P(Places, Clicks, testing::ValuesIn(std::vector<ClickCase>{
    {"SurfaceLeft", {5, 30}, true},
    {"SurfaceTopLeft", {1, 1}, true},
    {"SurfaceRight", {300, 30}, true},
    {"SurfaceBottomRight", {250, 92}, true},
    {"SurfaceBetweenColourLabels", {120, 41}, true},
    {"LabelName", {44, 15}, true},
    {"LabelShirt", {40, 33}, true},
    {"LabelPants", {40, 51}, true},
    {"LabelTeamShirt", {32, 69}, true},
    {"LabelTeamPants", {32, 87}, true},
    {"LabelSkill", {208, 33}, true},
    {"LabelSkin", {208, 51}, true},
    {"LabelQWSkin", {208, 69}, true},
    {"SkillValue", {252, 32}, true},
    {"SkinValue", {252, 50}, true},
    {"NameStrip", {190, 12}, true},
    {"NameStripCorner", {70, 4}, true},
    {"QWSkinBox", {272, 69}, true},
    {"ShirtColour", {125, 32}, false},
    {"PantsColour", {125, 50}, false},
    {"TeamShirtColour", {125, 68}, false},
    {"TeamPantsColour", {125, 86}, false},
    {"ColourLabelBorder", {68, 24}, false},
    {"Picture1OuterCorner", {68, 2}, false},
    {"Picture1TopBorder", {150, 2}, false},
    {"Picture1BottomRight", {312, 22}, false},
    {"Picture1RimRight", {310, 10}, false},
    {"Picture1RimBelow", {150, 20}, false},
    {"TitleBar", {150, -8}, false},
}), [](const auto& info) { return std::string(info.param.name); });

TEST_F(KolvaneTest, DoubleClickClosesOnItsFirstClick) {
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    ClickClient({44, 15}, 2);
    ExpectClosed();
}

TEST_F(KolvaneTest, CloseBox) {
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    RECT r;
    GetWindowRect(form, &r);
    POINT box{-1, -1};
    POINT client{0, 0};
    ClientToScreen(form, &client);
    for (int y = r.top; y < client.y && box.x < 0; ++y)
        for (int x = r.right - 1; x > r.right - 80 && box.x < 0; --x)
            if (SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
                box = {x - 3, y + 3};
    ASSERT_GE(box.x, 0) << "no close box";
    ASSERT_EQ(SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTCLOSE);
    Click(box);
    ExpectClosed();
}

TEST_F(KolvaneTest, AltF4ClosesThroughTheSystemMenu) {
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    MakeForeground();
    ASSERT_FALSE(HasFatalFailure());
    Press(VK_F4, VK_MENU);
    ExpectClosed();
}

// ----- Closing on keys -----

struct KeyCase {
    const char* name;
    int tabs;  // Tab presses before the key: 0 Picture1, 1 picName, 2 txtQWSkin has the focus
    WORD vk;
    WORD modifier;
    bool closes;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keys : public KolvaneTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, CloseOrNot) {
    const KeyCase& k = GetParam();
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    MakeForeground();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < k.tabs; ++i) Press(VK_TAB);
    const int focused[] = {kPicture1, kPicName, kTxtQWSkin};
    for (int i = 0; i < 100 && Focus() != Ctl(focused[k.tabs]); ++i) Sleep(10);
    ASSERT_EQ(Focus(), Ctl(focused[k.tabs]));
    Press(k.vk, k.modifier);
    if (k.closes) {
        ExpectClosed();
        return;
    }
    ExpectStillOpen();
    // Alt and F10 put the window into menu mode, which takes the next key for itself.
    if (k.vk == VK_MENU || k.vk == VK_F10) PostMessageW(form, WM_CLOSE, 0, 0);
    else Press('X');
    ExpectClosed();
}

INSTANTIATE_TEST_SUITE_P(Presses, Keys, testing::ValuesIn(std::vector<KeyCase>{
    {"LetterOnPicture1", 0, 'A', 0, true},
    {"LetterOnPicName", 1, 'Q', 0, true},
    {"LetterOnQWSkin", 2, 'Z', 0, true},
    {"ShiftLetter", 0, 'B', VK_SHIFT, true},
    {"DigitOnPicName", 1, '7', 0, true},
    {"DigitOnQWSkin", 2, '0', 0, true},
    {"SpaceOnPicture1", 0, VK_SPACE, 0, true},
    {"SpaceOnQWSkin", 2, VK_SPACE, 0, true},
    {"EnterOnPicture1", 0, VK_RETURN, 0, true},
    {"EnterOnQWSkin", 2, VK_RETURN, 0, true},
    {"EscapeOnPicture1", 0, VK_ESCAPE, 0, true},
    {"EscapeOnPicName", 1, VK_ESCAPE, 0, true},
    {"EscapeOnQWSkin", 2, VK_ESCAPE, 0, true},
    {"BackspaceOnPicture1", 0, VK_BACK, 0, true},
    {"BackspaceOnQWSkin", 2, VK_BACK, 0, true},
    {"LeftOnQWSkin", 2, VK_LEFT, 0, false},
    {"RightOnPicture1", 0, VK_RIGHT, 0, false},
    {"UpOnPicName", 1, VK_UP, 0, false},
    {"DownOnQWSkin", 2, VK_DOWN, 0, false},
    {"HomeOnQWSkin", 2, VK_HOME, 0, false},
    {"DeleteOnQWSkin", 2, VK_DELETE, 0, false},
    {"F1", 0, VK_F1, 0, false},
    {"F5OnQWSkin", 2, VK_F5, 0, false},
    {"F12", 1, VK_F12, 0, false},
    {"F10", 0, VK_F10, 0, false},
    {"ShiftAlone", 0, VK_SHIFT, 0, false},
    {"CtrlAlone", 2, VK_CONTROL, 0, false},
    {"AltAlone", 0, VK_MENU, 0, false},
}), [](const auto& info) { return std::string(info.param.name); });

TEST_F(KolvaneTest, TabMovesTheFocusAmongTheControlsThatTakeIt) {
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    MakeForeground();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Focus(), Ctl(kPicture1));
    struct Step { WORD modifier; int focus; };
    const Step steps[] = {{0, kPicName}, {0, kTxtQWSkin}, {0, kPicture1}, {VK_SHIFT, kTxtQWSkin},
                          {VK_SHIFT, kPicName}};
    for (const Step& s : steps) {
        Press(VK_TAB, s.modifier);
        for (int i = 0; i < 100 && Focus() != Ctl(s.focus); ++i) Sleep(10);
        EXPECT_EQ(Focus(), Ctl(s.focus));
    }
    ExpectStillOpen();
    Press('X');
    ExpectClosed();
}

// ----- Switching to another window -----

LRESULT CALLBACK OtherProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST_F(KolvaneTest, DeactivationDoesNotClose) {
    OpenBolt();
    ASSERT_FALSE(HasFatalFailure());
    MakeForeground();
    ASSERT_FALSE(HasFatalFailure());
    Press(VK_TAB);
    WNDCLASSW wc{};
    wc.lpfnWndProc = OtherProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"kolvane.test.other";
    RegisterClassW(&wc);
    HWND other = CreateWindowExW(0, wc.lpszClassName, L"another window",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(other);
    for (int round = 0; round < 2; ++round) {
        SetForegroundWindow(other);
        Pump(kSettle);
        EXPECT_EQ(GetForegroundWindow(), other);
        EXPECT_TRUE(process.Running()) << "closed on deactivation";
        SetForegroundWindow(form);
        Pump(kSettle);
        EXPECT_EQ(GetForegroundWindow(), form);
        // The focus is back on the control that had it.
        EXPECT_EQ(Focus(), Ctl(kPicName));
    }
    Press('X');
    ExpectClosed();
    DestroyWindow(other);
}

}  // namespace
