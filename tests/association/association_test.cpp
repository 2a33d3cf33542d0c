// kolvane.exe and the registry together, under Wine: a start without a file registers and
// shows nothing, a start with one registers too, the shell's "View" verb on a bot file opens
// it in the viewer with the registered command line, and a start whose registry calls are
// all refused still shows the file. (Copies elsewhere: registry_test.cpp.)
// Every test starts and ends without ".bot" and "Bot_File" under HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include <windows.h>
#include <winternl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launch.h"
#include "association/registry_export.h"
#include "win_support/viewer_test.h"


namespace {

namespace fs = std::filesystem;
using registry_test::Ansi;
using registry_test::CommandFor;
using registry_test::DeleteKey;
using registry_test::PutValue;
using registry_test::Registration;
using registry_test::Registry;
using win_test::RunWithoutWindow;
using win_test::ValueTexts;
using winlaunch::Process;
using winlaunch::Quoted;

// ----- Processes and their windows -----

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

// ----- The tests -----

class AssociationTest : public win_test::ViewerTest {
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

    // The shell verb's form: the program between double quotes, a blank, then a double
    // quote, a blank, the file's path and a double quote.
    static std::wstring ViewLine(const fs::path& program, const fs::path& file) {
        return Quoted(program.wstring()) + L" " + Quoted(L" " + file.wstring());
    }

    const fs::path root = fs::temp_directory_path() / L"kolvane association test";
    const fs::path myBots = root / L"My Bots";
    const fs::path myTools = root / L"My Tools";
    const fs::path bolt = myBots / L"Bolt.bot";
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
    EXPECT_EQ(ValueTexts(form), kBoltShown);
    EXPECT_EQ(Registry(), Registration(CommandFor(*Ansi(myTools.wstring()))));
    PostMessageW(form, WM_CLOSE, 0, 0);
    ExpectClosed();
}

// The user picks "View" on a bot file in a folder with a blank in its name.
TEST_F(AssociationTest, TheViewVerbOpensTheFileInTheViewer) {
    const fs::path program = myTools / L"kolvane.exe";
    ASSERT_EQ(RunWithoutWindow(Quoted(program.wstring())), 0u);
    OpenWithViewVerb(bolt.wstring());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(CommandLineOf(process.handle()), ViewLine(program, bolt));
    EXPECT_EQ(ValueTexts(form), kBoltShown);
    PressALetter();
    ExpectClosed();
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
        EXPECT_EQ(ValueTexts(form), kBoltShown) << "earlier registration: " << earlier;
        EXPECT_EQ(Registry(), before) << "earlier registration: " << earlier;
        PressALetter();
        ExpectClosed();
    }
}

}  // namespace
