// botinfo.exe writing to a console window, as in a command prompt: every character of its
// UTF-8 text shows, whatever code page the console has, and the console keeps its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "launch.h"

namespace {

// The characters of the console's first `rows` rows, each row's trailing blanks dropped.
std::wstring Screen(HANDLE console, int rows) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console, &info);
    std::wstring text;
    for (SHORT y = 0; y < rows; ++y) {
        std::wstring row(std::size_t(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, row.data(), DWORD(row.size()), COORD{0, y}, &read);
        row.resize(read);
        row.erase(row.find_last_not_of(L' ') + 1);
        text += row + L"\n";
    }
    return text;
}

TEST(Console, ShowsEveryCharacterWhateverTheCodePage) {
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    ASSERT_TRUE(SetConsoleOutputCP(437));  // the usual OEM code page: no "·", no "é" in UTF-8
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                 nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console, &info);
    DWORD done = 0;
    FillConsoleOutputCharacterW(console, L' ', DWORD(info.dwSize.X) * info.dwSize.Y, COORD{0, 0},
                                &done);
    SetConsoleCursorPosition(console, COORD{0, 0});

    // odd_codes.bot: name codes shown as middle dots, a QW skin with an "é" and a "€".
    std::wstring line = winlaunch::Quoted(winlaunch::Wide(BOTINFO_PATH)) + L" " +
                              winlaunch::Quoted(winlaunch::Wide(KOLVANE_SOURCE_DIR
                                                                "/tests/fixtures/odd_codes.bot"));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = console;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(winlaunch::StartProcess(line, true, si, pi));
    winlaunch::Process botinfo(pi);
    EXPECT_EQ(botinfo.WaitForExit(30000), 0u);

    const std::wstring screen = Screen(console, 9);
    EXPECT_NE(screen.find(L"\nName:      AA\u00B7\u00B7\u00B7~\n"), std::wstring::npos)
        << winlaunch::Utf8(screen);
    EXPECT_NE(screen.find(L"\nQWSkin:    \u00E9\u20ACB\n"), std::wstring::npos)
        << winlaunch::Utf8(screen);
    EXPECT_EQ(GetConsoleOutputCP(), 437u);
    CloseHandle(console);
    FreeConsole();
}

}  // namespace
