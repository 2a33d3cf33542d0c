// The file-type registration against the real registry (the test prefix's, under Wine).
// Every test starts and ends without ".bot" and "Bot_File" under HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "launch.h"
#include "association/associate.h"
#include "association/registry_export.h"

namespace {

namespace fs = std::filesystem;
using registry_test::Ansi;
using registry_test::CommandFor;
using registry_test::DeleteKey;
using registry_test::ExportKey;
using registry_test::PutKey;
using registry_test::PutValue;
using registry_test::Registration;
using registry_test::Registry;
using registry_test::ShowBytes;

const std::string kCommandKey = "Bot_File\\shell\\View\\command";

// Runs a copy of kolvane.exe named fileName from directory, without a file: it registers
// and ends.
testing::AssertionResult RunCopyFrom(const fs::path& directory,
                                     const wchar_t* fileName = L"viewer copy.exe") {
    std::error_code error;
    // A failure here is not tested by itself: copy_file overwrites error, and it fails in turn
    // when the directory is missing.
    fs::create_directories(directory, error);
    const fs::path copy = directory / fileName;
    fs::copy_file(fs::path(winlaunch::OwnFolder()) / L"kolvane.exe", copy,
                  fs::copy_options::overwrite_existing, error);
    if (error) return testing::AssertionFailure() << "cannot copy kolvane.exe: " << error.message();
    // The path is quoted because the scratch directory and the copies' names contain blanks, at
    // which an unquoted command line would be split.
    winlaunch::Process process = winlaunch::Start(winlaunch::Quoted(copy.wstring()));
    if (!process) return testing::AssertionFailure() << "cannot start the copy: " << GetLastError();
    std::optional<DWORD> exitCode = process.WaitForExit(60000);
    if (!exitCode) return testing::AssertionFailure() << "the copy did not end";
    if (*exitCode != 0) return testing::AssertionFailure() << "the copy ended with " << *exitCode;
    return testing::AssertionSuccess();
}

// Cleaning on both sides makes each test independent of the one before: SetUp also removes what an
// interrupted run left behind, and TearDown runs even after a failed ASSERT.
class RealRegistryTest : public testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    void Clean() {
        DeleteKey(".bot");
        DeleteKey("Bot_File");
        // Passing an error_code keeps remove_all from throwing; its result is ignored, since most
        // tests never create the directory.
        std::error_code error;
        fs::remove_all(scratch, error);
    }

    const fs::path scratch = fs::temp_directory_path() / L"kolvane shell test";
    // Tests that call RegisterBotFileType in this process expect the folder of the test program
    // itself. The dereference requires that the ANSI code page can spell that folder.
    const std::string ownCommand = CommandFor(*Ansi(winlaunch::OwnFolder()));
};

TEST_F(RealRegistryTest, WritesTheFourValuesWithTheirTypesAndData) {
    mdlAssociate::RegisterBotFileType();
    EXPECT_EQ(Registry(), Registration(ownCommand));
}

TEST_F(RealRegistryTest, KeepsWhatOthersAddedBesideIt) {
    // The length is given because a string_view made from the literal alone would stop before the
    // NUL: 10 characters and the NUL make 11.
    PutValue(".bot", "Content Type", REG_SZ, std::string_view("text/plain\0", 11));
    PutValue(".bot\\OpenWithProgids", "Other_File", REG_NONE, "");
    PutValue("Bot_File", "FriendlyTypeName", REG_SZ, std::string_view("Bots\0", 5));
    PutValue("Bot_File\\DefaultIcon", "", REG_EXPAND_SZ, std::string_view("bot.ico,0\0", 10));
    PutValue("Bot_File\\shell\\Edit\\command", "", REG_SZ,
             std::string_view("notepad.exe \"%1\"\0", 17));
    mdlAssociate::RegisterBotFileType();
    // The whole export is compared, so a lost neighbour and an unexpected extra key both fail.
    // Only the command depends on the folder, so it is appended through ShowBytes with its stored
    // NUL.
    EXPECT_EQ(Registry(), R"([.bot]
@ = REG_SZ "Bot_File\x00"
"Content Type" = REG_SZ "text/plain\x00"
[.bot\OpenWithProgids]
"Other_File" = REG_NONE ""
[Bot_File]
@ = REG_SZ "Quorvel File\x00"
"EditFlags" = REG_DWORD "\x00\x00\x00\x00"
"FriendlyTypeName" = REG_SZ "Bots\x00"
[Bot_File\DefaultIcon]
@ = REG_EXPAND_SZ "bot.ico,0\x00"
[Bot_File\shell]
[Bot_File\shell\Edit]
[Bot_File\shell\Edit\command]
@ = REG_SZ "notepad.exe "%1"\x00"
[Bot_File\shell\View]
[Bot_File\shell\View\command]
@ = REG_SZ )" + ShowBytes(ownCommand + '\0') + "\n");
}

TEST_F(RealRegistryTest, PutsBackWhatOthersChanged) {
    PutValue(".bot", "", REG_SZ, std::string_view("txtfile\0", 8));
    PutValue("Bot_File", "", REG_SZ, std::string_view("Something else\0", 15));
    // Wrong in type and in data but also four bytes long, so a check of the size alone would not
    // notice it.
    PutValue("Bot_File", "EditFlags", REG_BINARY, std::string_view("\0\0\x01\0", 4));
    PutValue(kCommandKey, "", REG_EXPAND_SZ,
             std::string_view("\"C:\\Old Place\\kolvane.exe\" \"%1\"\0", 32));
    mdlAssociate::RegisterBotFileType();
    EXPECT_EQ(Registry(), Registration(ownCommand));
}

TEST_F(RealRegistryTest, ASecondStartChangesNothing) {
    PutValue("Bot_File\\shell\\Edit\\command", "", REG_SZ,
             std::string_view("notepad.exe \"%1\"\0", 17));
    // A key without values appears in the export only as its path line, which is enough to show
    // its loss.
    PutKey(".bot\\ShellNew");
    mdlAssociate::RegisterBotFileType();
    const std::string first = Registry();
    mdlAssociate::RegisterBotFileType();
    EXPECT_EQ(Registry(), first);
}

// The file name in the command is kolvane.exe whatever the copy is called.
TEST_F(RealRegistryTest, ACopyInAnotherDirectoryPointsTheCommandThere) {
    for (const wchar_t* fileName : {L"kolvane.exe", L"viewer copy.exe"}) {
        // Points the command back to the test's own folder in each round; otherwise the second
        // copy could do nothing and still pass on what the first one wrote.
        mdlAssociate::RegisterBotFileType();
        const fs::path directory = scratch / L"bots with blanks" / L"my viewer";
        ASSERT_TRUE(RunCopyFrom(directory, fileName));
        EXPECT_EQ(Registry(), Registration(CommandFor(*Ansi(directory.wstring()))))
            << "a copy named " << fs::path(fileName).string();
    }
}

// A directory the ANSI code page cannot spell would give a command to somewhere else:
// then nothing is written, and the registration there was stays as it was.
TEST_F(RealRegistryTest, ADirectoryTheAnsiCodePageCannotSpellWritesNothing) {
    // Cyrillic and Polish letters, so that an ordinary Windows code page fails on at least one:
    // 1251 spells the first, 1250 the second, 1252 neither. The d is written \x64 because a plain
    // d after \xF3 would be read as another hex digit.
    for (const wchar_t* name : {L"\x416\x443\x43A bots", L"\x141\xF3\x64\x17A bots"}) {
        const fs::path directory = scratch / name;
        // Gives the copy an existing registration to leave alone, so that deleting it would be
        // noticed as well as overwriting it.
        mdlAssociate::RegisterBotFileType();
        const std::string before = Registry();
        ASSERT_TRUE(RunCopyFrom(directory));
        std::optional<std::string> ansi = Ansi(directory.wstring());
        // The expectation follows the machine's code page: where it can spell the directory, the
        // copy must register itself as usual. RunCopyFrom requires exit code 0 in both cases.
        EXPECT_EQ(Registry(), ansi ? Registration(CommandFor(*ansi)) : before)
            << "code page " << GetACP();
    }
}

}  // namespace
