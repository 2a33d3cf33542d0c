// The Win32 toolkit's own parts: a window's state from its making to its end, and the
// preview's colours as Windows paints them.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "win32/color.h"
#include "win32/window_state.h"

namespace {

struct Counted {
    explicit Counted(int* gone) : gone(gone) {}
    ~Counted() { ++*gone; }
    int* gone;
    int messages = 0;
};

// The count of deleted states, handed over as the window's creation parameter; none makes
// no state, which fails the creation.
std::unique_ptr<Counted> MakeCounted(HWND, const CREATESTRUCTW& cs) {
    if (!cs.lpCreateParams) return nullptr;
    return std::make_unique<Counted>(static_cast<int*>(cs.lpCreateParams));
}

LRESULT HandleCounted(HWND window, Counted& state, UINT msg, WPARAM wp, LPARAM lp) {
    ++state.messages;
    return DefWindowProcW(window, msg, wp, lp);
}

const wchar_t kClass[] = L"kolvane.test.WindowState";

HWND MakeWindow(int* gone) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = win32::WindowProcedure<Counted, MakeCounted, HandleCounted>;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    return CreateWindowExW(0, kClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleW(nullptr), gone);
}

TEST(WindowState, LivesFromTheMakingOfTheWindowToItsEnd) {
    int gone = 0;
    HWND window = MakeWindow(&gone);
    ASSERT_TRUE(window);
    Counted* state = win32::StateOf<Counted>(window);
    ASSERT_TRUE(state);
    EXPECT_GT(state->messages, 0) << "WM_CREATE and the messages around it";
    EXPECT_EQ(gone, 0);
    DestroyWindow(window);
    EXPECT_EQ(gone, 1) << "deleted once, after WM_NCDESTROY";
}

TEST(WindowState, NoStateNoWindow) {
    EXPECT_EQ(MakeWindow(nullptr), nullptr);
}

TEST(ResolveColor, EachKind) {
    const COLORREF surface = RGB(1, 2, 3);
    EXPECT_EQ(win32::ResolveColor(preview::RgbColor(255, 128, 0), surface), RGB(255, 128, 0));
    EXPECT_EQ(win32::ResolveColor(preview::SystemColor(preview::kSystemMenu), surface),
              GetSysColor(COLOR_MENU));
    EXPECT_EQ(win32::ResolveColor(preview::SystemColor(preview::kSystemInactiveBorder), surface),
              GetSysColor(COLOR_INACTIVEBORDER));
    EXPECT_EQ(win32::ResolveColor(preview::Color{}, surface), surface);
}

}  // namespace
