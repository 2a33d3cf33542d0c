// The preview pane at the screen's DPI, as Explorer (aware of each monitor's DPI) shows it:
// laid out by the window's layout at that DPI, the name strip pixel for pixel the window's
// strip there, the swatches their colours.
//
// Run it as `shellext_dpi_tests --dpi N`. Wine reads the DPI once, when a process starts:
// this program sets it in the prefix, starts itself again at that DPI and puts the earlier
// value back when that run is over.
#include <gtest/gtest.h>

#include <windows.h>

#include <shobjidl.h>

#include <optional>
#include <string>

#include "explorer.h"
#include "message_pump.h"
#include "pane_host.h"
#include "registered.h"
#include "shellext/class_ids.h"
#include "preview/layout.h"
#include "win_support/run_at_dpi.h"
#include "win32/dpi.h"

namespace {

using namespace explorer;
using win_test::ScreenDpi;

constexpr wchar_t kRunMarker[] = L"KOLVANE_PANE_DPI_TESTS_RUN";

int dpiAsked = 0;  // --dpi

const char kBot[] =
    "wait;name=\r\nwait;impulse 66\r\nwait;impulse 193\r\nwait;impulse 108\r\nwait;impulse_0\r\n"
    "wait;shirt=\r\nwait;impulse 4\r\n"
    "wait;pants=\r\nwait;rand\r\n"
    "wait;teamshirt=\r\nwait;impulse 11\r\n"
    "wait;addbot\r\n";

TEST(PaneAtDpi, IsTheWindowAtThatDpi) {
    ASSERT_TRUE(Registered());
    ASSERT_EQ(ScreenDpi(), dpiAsked);
    const std::wstring folder = TempFolder(L"pane-dpi");
    const std::wstring path = folder + L"\\bot.bot";
    WriteBytes(path, kBot);

    const int width = MulDiv(480, dpiAsked, 96), height = MulDiv(260, dpiAsked, 96);
    HWND host = MakeHost(20, 20, width, height);
    {
        Com<IPreviewHandler> handler;
        ASSERT_HRESULT_SUCCEEDED(CreateHandler(shellext::kPreviewSlot, handler));
        Com<IStream> stream;
        ASSERT_HRESULT_SUCCEEDED(StreamOnFile(path, stream));
        Com<IInitializeWithStream> init;
        ASSERT_HRESULT_SUCCEEDED(handler.As(init));
        ASSERT_HRESULT_SUCCEEDED(init->Initialize(stream.get(), STGM_READ));
        const RECT rect{0, 0, width, height};
        ASSERT_HRESULT_SUCCEEDED(handler->SetWindow(host, &rect));
        ASSERT_EQ(handler->DoPreview(), S_OK);
        winlaunch::PumpMessages(200);
        HWND pane = FindWindowExW(host, nullptr, L"kolvane.PreviewPane", nullptr);
        ASSERT_TRUE(pane);
        EXPECT_EQ(win32::WindowDpi(pane), dpiAsked);

        const mdlPaint::RgbImage shot = Capture(pane);
        const POINT origin = Origin(rect, dpiAsked);
        ExpectStrip(shot, origin, RecordOf(kBot), dpiAsked);
        ExpectSwatch(shot, origin, frmMain::kLblShirtColor, TableColor(4), dpiAsked);
        ExpectSwatch(shot, origin, frmMain::kLblPantsColor, TableColor(mdlBot::kRandomColor),
                     dpiAsked);
        ExpectSwatch(shot, origin, frmMain::kLblTeamShirtColor, TableColor(11), dpiAsked);
        ExpectSwatch(shot, origin, frmMain::kLblTeamPantsColor, TableColor(mdlBot::kNoColor),
                     dpiAsked);
        handler->Unload();
    }
    DestroyWindow(host);
    RemoveTree(folder);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::optional<int> dpi = win_test::DpiArgument(argc, argv);
    if (!dpi || *dpi < 48 || *dpi > 480) {
        fprintf(stderr, "usage: shellext_dpi_tests --dpi N [GoogleTest flags]\n");
        return 2;
    }
    dpiAsked = *dpi;
    if (auto code = win_test::RunAgainUnlessAt(dpiAsked, "shellext_dpi_tests", kRunMarker))
        return *code;
    return RUN_ALL_TESTS();
}
