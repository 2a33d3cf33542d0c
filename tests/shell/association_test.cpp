// kolvane.exe and the registry together, under Wine: a start without a file registers and
// shows nothing, a start with one registers too, the shell's "View" verb on a bot file opens
// it in the viewer with the registered command line, and a start whose registry calls are
// all refused still shows the file. (Copies elsewhere: registry_test.cpp.)
// Every test starts and ends without ".bot" and "Bot_File" under HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <winternl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launch.h"
#include "shell/registry_export.h"
#include "window/control_ids.h"

namespace {

namespace fs = std::filesystem;
using registry_test::Ansi;
using registry_test::CommandFor;
using registry_test::DeleteKey;
using registry_test::PutValue;
using registry_test::Registration;
using registry_test::Registry;
using winlaunch::Process;
using winlaunch::Quoted;

constexpr DWORD kWindowTimeout = 20000;
constexpr DWORD kExitTimeout = 10000;

// ----- Processes and their windows -----

// Starts the program with this command line and waits until it ends, checking all the while
// that it shows no window. Its exit code, or nothing when it did not end.
std::optional<DWORD> RunWithoutWindow(const std::wstring& line) {
    Process process = winlaunch::Start(line);
    if (!process) {
        ADD_FAILURE() << "cannot start: " << winlaunch::Utf8(line);
        return std::nullopt;
    }
    DWORD start = GetTickCount();
    while (process.Running() && GetTickCount() - start < kExitTimeout) {
        EXPECT_FALSE(winlaunch::FindProcessWindow(process.id(), frmMain::kCaption))
            << "a window for: " << winlaunch::Utf8(line);
        Sleep(1);
    }
    return process.WaitForExit(0);
}

// The preview's value fields, as a user reads them.
std::vector<std::wstring> Shown(HWND form) {
    using namespace frmMain;
    std::vector<std::wstring> texts;
    for (int id : std::initializer_list<int>{kLblShirtColor, kLblPantsColor, kLblTeamShirtColor,
                                               kLblTeamPantsColor, kLblBotPreview + kSkillLabel,
                                               kLblBotPreview + kSkinLabel, kTxtQWSkin})
        texts.push_back(winlaunch::WindowText(GetDlgItem(form, id)));
    return texts;
}

// examples/Bolt.bot: shirt 4, random pants, team shirt 20 (lowered to 14), no team pants,
// skill 150, skin -7 (raised to 0), QW skin "base".
const std::vector<std::wstring> kBoltShown = {L"RED", L"? RANDOM ?", L"? RANDOM ?", L"Not Used",
                                              L"150", L"0",          L"base"};

// The command line another process was started with, from its process parameters.
std::optional<std::wstring> CommandLineOf(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic,
                                  nullptr) != 0)
        return std::nullopt;
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters,
                           nullptr))
        return std::nullopt;
    std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process, parameters.CommandLine.Buffer, line.data(),
                           parameters.CommandLine.Length, nullptr))
        return std::nullopt;
    return line;
}

// Brings the window to the front and types a letter into it, as a user who is done.
void PressALetter(HWND form) {
    SetForegroundWindow(form);
    for (int i = 0; i < 200 && GetForegroundWindow() != form; ++i) Sleep(10);
    ASSERT_EQ(GetForegroundWindow(), form);
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = 'X';
        key.ki.wScan = static_cast<WORD>(MapVirtualKeyW('X', MAPVK_VK_TO_VSC));
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

// ----- The tests -----

class AssociationTest : public testing::Test {
protected:
    void SetUp() override {
        Clean();
        for (const fs::path& folder : {myBots, myTools}) fs::create_directories(folder);
        fs::copy_file(fs::path(KOLVANE_SOURCE_DIR "/examples/Bolt.bot"), bolt);
        fs::copy_file(fs::path(winlaunch::OwnFolder()) / L"kolvane.exe", myTools / L"kolvane.exe");
    }
    void TearDown() override { Clean(); }

    void Clean() {
        DeleteKey(".bot");
        DeleteKey("Bot_File");
        std::error_code error;
        fs::remove_all(root, error);
    }

    // Starts the program with this command line and waits for its window.
    void Open(const std::wstring& line) {
        process = winlaunch::Start(line);
        ASSERT_TRUE(process) << "cannot start: " << winlaunch::Utf8(line);
        form = winlaunch::WaitForWindow(process, frmMain::kCaption, kWindowTimeout);
        ASSERT_TRUE(form) << "no window for: " << winlaunch::Utf8(line);
        WaitForInputIdle(process.handle(), 5000);
    }

    void ExpectClosedWithZero() {
        std::optional<DWORD> code = process.WaitForExit(kExitTimeout);
        ASSERT_TRUE(code) << "the window did not close";
        EXPECT_EQ(*code, 0u);
    }

    // The shell verb's form: the program between double quotes, a blank, then a double
    // quote, a blank, the file's path and a double quote.
    static std::wstring ViewLine(const fs::path& program, const fs::path& file) {
        return Quoted(program.wstring()) + L" " + Quoted(L" " + file.wstring());
    }

    const fs::path root = fs::temp_directory_path() / L"kolvane association test";
    const fs::path myBots = root / L"My Bots";
    const fs::path myTools = root / L"My Tools";
    const fs::path bolt = myBots / L"Bolt.bot";
    Process process;
    HWND form = nullptr;
};

TEST_F(AssociationTest, AStartWithoutAFileRegistersShowsNothingAndEndsWithZero) {
    const std::wstring own = winlaunch::OwnFolder();
    std::optional<DWORD> code = RunWithoutWindow(Quoted(own + L"\\kolvane.exe"));
    ASSERT_TRUE(code) << "still running";
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(Registry(), Registration(CommandFor(*Ansi(own))));
}

TEST_F(AssociationTest, AStartWithAFileRegistersToo) {
    Open(ViewLine(myTools / L"kolvane.exe", bolt));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Shown(form), kBoltShown);
    EXPECT_EQ(Registry(), Registration(CommandFor(*Ansi(myTools.wstring()))));
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosedWithZero();
}

// The user picks "View" on a bot file in a folder with a blank in its name.
TEST_F(AssociationTest, TheViewVerbOpensTheFileInTheViewer) {
    const fs::path program = myTools / L"kolvane.exe";
    ASSERT_EQ(RunWithoutWindow(Quoted(program.wstring())), 0u);
    const std::wstring file = bolt.wstring();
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
    process = Process(started);
    form = winlaunch::WaitForWindow(process, frmMain::kCaption, kWindowTimeout);
    ASSERT_TRUE(form) << "no window";
    WaitForInputIdle(process.handle(), 5000);
    EXPECT_EQ(CommandLineOf(process.handle()), ViewLine(program, bolt));
    EXPECT_EQ(Shown(form), kBoltShown);
    PressALetter(form);
    ExpectClosedWithZero();
}

// As for a user who may not write under HKEY_CLASSES_ROOT: nothing is written, whether or
// not an earlier registration is there, and the file is shown all the same.
TEST_F(AssociationTest, WithEveryRegistryCallRefusedTheFileIsStillShown) {
    const std::wstring program = winlaunch::OwnFolder() + L"\\denied_registry_start.exe";
    static const char kType[] = "Bot_File";
    static const char kOldCommand[] = "\"C:\\Old Place\\kolvane.exe\" \" %1\"";
    for (bool earlier : {false, true}) {
        if (earlier) {
            PutValue(".bot", "", REG_SZ, std::string_view(kType, sizeof kType));
            PutValue("Bot_File\\shell\\View\\command", "", REG_SZ,
                     std::string_view(kOldCommand, sizeof kOldCommand));
        }
        const std::string before = Registry();
        Open(ViewLine(program, bolt));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Shown(form), kBoltShown) << "earlier registration: " << earlier;
        EXPECT_EQ(Registry(), before) << "earlier registration: " << earlier;
        PressALetter(form);
        ExpectClosedWithZero();
    }
}

}  // namespace
