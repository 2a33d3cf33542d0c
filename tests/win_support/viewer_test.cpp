#include "win_support/viewer_test.h"

#include <shellapi.h>

#include "preview/layout.h"
#include "window/caption.h"

namespace win_test {

std::optional<DWORD> RunWithoutWindow(const std::wstring& line) {
    winlaunch::Process process = winlaunch::Start(line);
    if (!process) {
        ADD_FAILURE() << "cannot start: " << line;
        return std::nullopt;
    }
    DWORD start = GetTickCount();
    while (process.Running() && GetTickCount() - start < kExitTimeout) {
        EXPECT_FALSE(winlaunch::FindProcessWindow(process.id(), frmMain::kCaption))
            << "a window for: " << line;
        Sleep(1);
    }
    return process.WaitForExit(0);
}

std::vector<std::wstring> ValueTexts(HWND form) {
    using namespace frmMain;
    std::vector<std::wstring> texts;
    for (int id : std::initializer_list<int>{kLblShirtColor, kLblPantsColor, kLblTeamShirtColor,
                                               kLblTeamPantsColor, kLblBotPreview + kSkillLabel,
                                               kLblBotPreview + kSkinLabel, kTxtQWSkin})
        texts.push_back(winlaunch::WindowText(GetDlgItem(form, id)));
    return texts;
}

namespace {

bool IsExtended(WORD vk) {
    switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END:
    case VK_INSERT: case VK_DELETE: case VK_PRIOR: case VK_NEXT:
        return true;
    }
    return false;
}

INPUT Key(WORD vk, bool up) {
    INPUT e{};
    e.type = INPUT_KEYBOARD;
    e.ki.wVk = vk;
    e.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    e.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return e;
}

}  // namespace

void Press(WORD vk, WORD modifier) {
    std::vector<INPUT> in;
    if (modifier) in.push_back(Key(modifier, false));
    in.push_back(Key(vk, false));
    in.push_back(Key(vk, true));
    if (modifier) in.push_back(Key(modifier, true));
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

void ViewerTest::Open(const std::wstring& line) {
    process = winlaunch::Start(line);
    ASSERT_TRUE(process) << "cannot start: " << line;
    WaitForForm(line);
}

void ViewerTest::OpenWithViewVerb(const std::wstring& file) {
    SHELLEXECUTEINFOW verb{};
    verb.cbSize = sizeof verb;
    verb.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    verb.lpVerb = L"View";
    verb.lpFile = file.c_str();
    verb.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteExW(&verb)) << "error " << GetLastError();
    ASSERT_TRUE(verb.hProcess) << "no process";
    PROCESS_INFORMATION started{};
    started.hProcess = verb.hProcess;
    started.dwProcessId = GetProcessId(verb.hProcess);
    process = winlaunch::Process(started);
    WaitForForm(L"View on " + file);
}

void ViewerTest::WaitForForm(const std::wstring& what) {
    form = winlaunch::WaitForWindow(process, frmMain::kCaption, kWindowTimeout);
    ASSERT_TRUE(form) << "no window for: " << what;
    WaitForInputIdle(process.handle(), 5000);
}

void ViewerTest::MakeForeground() {
    SetForegroundWindow(form);
    for (int i = 0; i < 200 && GetForegroundWindow() != form; ++i) Sleep(10);
    ASSERT_EQ(GetForegroundWindow(), form);
}

void ViewerTest::PressALetter() {
    MakeForeground();
    if (!HasFatalFailure()) Press('X');
}

void ViewerTest::ExpectClosed() {
    std::optional<DWORD> code = process.WaitForExit(kExitTimeout);
    ASSERT_TRUE(code) << "the window did not close";
    EXPECT_EQ(*code, 0u);
    EXPECT_FALSE(IsWindow(form));
}

}  // namespace win_test
