// kolvane.exe started as a separate process, for the tests that drive it from outside:
// starting it with an exact command line, waiting for its window, reading what it shows,
// bringing it to the front and seeing it end.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "launch.h"

namespace win_test {

constexpr DWORD kWindowTimeout = 20000;
constexpr DWORD kExitTimeout = 10000;

// Starts the program with this command line and waits until it ends, checking all the while
// that it shows no window. Its exit code, or nothing when it did not end in kExitTimeout.
std::optional<DWORD> RunWithoutWindow(const std::wstring& line);

// The texts of the preview's value fields, as a user reads them: the four colours, skill,
// skin and QW skin.
std::vector<std::wstring> ValueTexts(HWND form);

// Presses vk with the modifier held (0 for none), then lets both go, through SendInput.
void Press(WORD vk, WORD modifier = 0);

class ViewerTest : public testing::Test {
protected:
    // Starts the program with this command line and waits for its window.
    void Open(const std::wstring& line);

    // Starts the program as Explorer does when the user picks "View" on file: through the
    // registered verb (ShellExecuteEx), and waits for its window.
    void OpenWithViewVerb(const std::wstring& file);

    // Waits for the started process's window to be up and ready for input.
    void WaitForForm(const std::wstring& what);

    // Brings the window to the front, where the keys go.
    void MakeForeground();

    // A letter typed into the window in front, as a user who is done.
    void PressALetter();

    // The process ends within kExitTimeout with exit code 0, its window gone.
    void ExpectClosed();

    winlaunch::Process process;
    HWND form = nullptr;
};

}  // namespace win_test
