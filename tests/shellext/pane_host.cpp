#include "pane_host.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bot/bot_reader.h"
#include "glyphs/glyph_table.h"
#include "preview/color_table.h"
#include "win32/color.h"
#include "support/built_in_sheet.h"
#include "support/same_pixels.h"
#include "win_support/bitmap_pixels.h"

namespace explorer {
namespace {

constexpr COLORREF kHostBackground = RGB(0, 90, 0);
constexpr int kClientEdge = 2;

using mdlPaint::Rgb;
using mdlPaint::RgbImage;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

RgbImage Crop(const RgbImage& image, int x0, int y0, int width, int height) {
    RgbImage out{width, height, {}};
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const Rgb c = x < image.width && y < image.height ? image.At(x, y) : Rgb{1, 2, 3};
            out.rgb.insert(out.rgb.end(), {c.r, c.g, c.b});
        }
    return out;
}

}  // namespace

HWND MakeHost(int x, int y, int width, int height) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(kHostBackground);
    wc.lpszClassName = L"kolvane.TestExplorer";
    RegisterClassExW(&wc);
    HWND host = CreateWindowExW(0, wc.lpszClassName, L"Explorer", WS_POPUP | WS_VISIBLE, x, y,
                                width, height, nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(host);
    return host;
}

STDMETHODIMP Frame::QueryInterface(REFIID riid, void** ppv) {
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IPreviewHandlerFrame)) {
        *ppv = static_cast<IPreviewHandlerFrame*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP Frame::GetWindowContext(PREVIEWHANDLERFRAMEINFO* info) {
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP Frame::TranslateAccelerator(MSG* msg) {
    keys.push_back(*msg);
    return answer;
}

RgbImage Capture(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return win_test::ScreenPixels(client);
}

Rgb RgbOf(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

mdlBot::BotRecord RecordOf(const std::string& bytes) {
    mdlBot::BotRecord bot;
    mdlBot::ReadBotStream(bot, *mdlBot::BotFileFromText(bytes));
    return bot;
}

frmMain::PixelRect WindowPlace(int id, int dpi) {
    using namespace frmMain;
    PixelRect place = RectAt(LayoutOf(id)->twips, dpi);
    if (id == kPicName) {
        const PixelRect container = RectAt(LayoutOf(kPicture1)->twips, dpi);
        place.x += container.x + kClientEdge;
        place.y += container.y + kClientEdge;
    }
    return place;
}

POINT Origin(const RECT& pane, int dpi) {
    const frmMain::PixelRect client = frmMain::ClientAt(dpi);
    return {std::max(0L, (pane.right - pane.left - client.width) / 2),
            std::max(0L, (pane.bottom - pane.top - client.height) / 2)};
}

void ExpectStrip(const RgbImage& pane, POINT origin, const mdlBot::BotRecord& bot, int dpi) {
    mdlSwitches::BuildGlyphTable();
    const frmMain::PixelRect strip = WindowPlace(frmMain::kPicName, dpi);
    EXPECT_EQ(strip.width, frmMain::NameStripAt(dpi).width);
    const RgbImage expected = *mdlPaint::RenderName(bot.NameCodes, 1, test_support::BuiltInSheet(),
                                                    strip.width, strip.height);
    EXPECT_TRUE(test_support::SamePixels(
        Crop(pane, origin.x + strip.x, origin.y + strip.y, strip.width, strip.height), expected));
}

void ExpectSwatch(const RgbImage& pane, POINT origin, int id, COLORREF color, int dpi) {
    const frmMain::PixelRect label = WindowPlace(id, dpi);
    const int x0 = origin.x + label.x, y0 = origin.y + label.y;
    for (int y = 1; y < label.height - 1; ++y)
        for (int x : {1, 2, 3, 4, label.width - 5, label.width - 4, label.width - 3,
                      label.width - 2})
            if (pane.At(x0 + x, y0 + y) != RgbOf(color)) {
                ADD_FAILURE() << "label " << id << " at " << x << "," << y << " is "
                              << test_support::Hex(pane.At(x0 + x, y0 + y)) << ", not "
                              << test_support::Hex(RgbOf(color));
                return;
            }
}

COLORREF TableColor(mdlBot::ColorIndex c) {
    return win32::ResolveColor(preview::kColorTable[c].color, CLR_INVALID);
}

}  // namespace explorer
