// StartProcess against a CreateProcessW of the test's own that fails chosen calls: a start
// that Wine fails at once (ERROR_INTERNAL_ERROR) is made again and logged, any other failure
// is not, and every try gets the whole command line.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "launch.h"

namespace {

struct FakeCreate {
    int failures = 0;  // the first calls that fail
    DWORD error = ERROR_INTERNAL_ERROR;
    std::vector<std::wstring> lines;  // the command line of each call
};
FakeCreate* gFake = nullptr;

BOOL Create(wchar_t* commandLine, BOOL, STARTUPINFOW*, PROCESS_INFORMATION* process) {
    gFake->lines.push_back(commandLine);
    commandLine[0] = L'X';  // CreateProcessW may write into the line it is given
    if (int(gFake->lines.size()) <= gFake->failures) {
        SetLastError(gFake->error);
        return FALSE;
    }
    *process = PROCESS_INFORMATION{};
    return TRUE;
}

struct Case {
    const char* name;
    int failures;
    DWORD error;
    bool started;
    int calls;
    int logged;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StartProcessTest : public testing::TestWithParam<Case> {};

TEST_P(StartProcessTest, TriesAgainOnlyWhenWineFailedTheStart) {
    const Case c = GetParam();
    FakeCreate fake{c.failures, c.error, {}};
    gFake = &fake;
    SetEnvironmentVariableW(L"KOLVANE_WINE_RETRIES", nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    testing::internal::CaptureStderr();
    const bool started = winlaunch::StartProcess(L"\"a b.exe\" --x", false, si, pi, Create);
    const DWORD error = GetLastError();
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(started, c.started);
    if (!started) {
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(fake.lines, std::vector<std::wstring>(std::size_t(c.calls), L"\"a b.exe\" --x"));
    std::string expected;
    for (int i = 2; i <= c.logged + 1; ++i)
        expected += "winlaunch: \"a b.exe\" --x: CreateProcess failed at once (error 1359); "
                    "started again (" + std::to_string(i) + " of 3)\n";
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartProcessTest, testing::Values(
    Case{"Started", 0, ERROR_INTERNAL_ERROR, true, 1, 0},
    Case{"FailedOnce", 1, ERROR_INTERNAL_ERROR, true, 2, 1},
    Case{"FailedTwice", 2, ERROR_INTERNAL_ERROR, true, 3, 2},
    Case{"FailedEveryTime", 3, ERROR_INTERNAL_ERROR, false, 3, 2},
    Case{"NoSuchProgram", 1, ERROR_FILE_NOT_FOUND, false, 1, 0},
    Case{"NotAProgram", 1, ERROR_BAD_EXE_FORMAT, false, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With $KOLVANE_WINE_RETRIES the line goes to the end of that file, a Linux path, as the
// launcher's own lines do.
TEST(StartProcess, LogsToTheLaunchersFile) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) GTEST_SKIP() << "not under Wine";
    const std::wstring path = winlaunch::Wide(testing::TempDir()) + L"start_process_log.txt";
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, "before\n", 7, &written, nullptr);
    CloseHandle(f);
    char* linuxPath = unixName(path.c_str());
    ASSERT_TRUE(linuxPath);
    SetEnvironmentVariableW(L"KOLVANE_WINE_RETRIES", winlaunch::Wide(linuxPath).c_str());
    HeapFree(GetProcessHeap(), 0, linuxPath);

    FakeCreate fake{1, ERROR_INTERNAL_ERROR, {}};
    gFake = &fake;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    testing::internal::CaptureStderr();
    EXPECT_TRUE(winlaunch::StartProcess(L"p.exe", false, si, pi, Create));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SetEnvironmentVariableW(L"KOLVANE_WINE_RETRIES", nullptr);

    f = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    char text[256] = {};
    DWORD read = 0;
    ReadFile(f, text, sizeof text - 1, &read, nullptr);
    CloseHandle(f);
    DeleteFileW(path.c_str());
    EXPECT_STREQ(text, "before\nwinlaunch: p.exe: CreateProcess failed at once (error 1359); "
                       "started again (2 of 3)\n");
}

}  // namespace
