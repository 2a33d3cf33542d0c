#include "win32/picture_box.h"

#include <cstdint>
#include <memory>
#include <new>

#include "win32/dib_section.h"
#include "win32/window_state.h"

namespace win32 {
namespace {

constexpr wchar_t kClassName[] = L"kolvane.PictureBox";
constexpr COLORREF kBackColor = RGB(0, 0, 0);

struct Box {
    Box() : dc(CreateCompatibleDC(nullptr)), firstBitmap(GetCurrentObject(dc, OBJ_BITMAP)) {}
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;
    ~Box() {
        SelectObject(dc, firstBitmap);
        if (image) DeleteObject(image);
        DeleteDC(dc);
    }

    HDC dc = nullptr;
    HGDIOBJ firstBitmap = nullptr;
    HBITMAP image = nullptr;
    std::uint32_t* pixels = nullptr;  // the image's, 0x00RRGGBB, the top row first
    SIZE size{};
};

Box* BoxOf(HWND hwnd) { return StateOf<Box>(hwnd); }

void FillBackground(HDC dc, SIZE size) {
    RECT all{0, 0, size.cx, size.cy};
    SetDCBrushColor(dc, kBackColor);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

SIZE ClientSize(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return {client.right > 0 ? client.right : 1, client.bottom > 0 ? client.bottom : 1};
}

// A 32-bit DIB section: it needs no device context of the screen to be made, and a
// picture is written straight into its pixels.
HBITMAP MakeImage(SIZE size, std::uint32_t*& pixels) {
    return MakeTopDownDib(size.cx, size.cy, pixels);
}

// The image is made when it is first drawn into, so that a box nobody draws in costs no
// bitmap; until then the box shows its background. It always has the box's client size.
Box& WithImage(HWND hwnd) {
    Box& box = *BoxOf(hwnd);
    SIZE size = ClientSize(hwnd);
    if (box.image && size.cx == box.size.cx && size.cy == box.size.cy) return box;
    std::uint32_t* pixels = nullptr;
    HBITMAP image = MakeImage(size, pixels);
    if (!image) return box;
    SelectObject(box.dc, image);
    if (box.image) DeleteObject(box.image);
    box.image = image;
    box.pixels = pixels;
    box.size = size;
    FillBackground(box.dc, size);
    return box;
}

void OnSize(HWND hwnd) {
    if (BoxOf(hwnd)->image) WithImage(hwnd);
}

std::unique_ptr<Box> MakeBox(HWND, const CREATESTRUCTW&) {
    return std::unique_ptr<Box>(new (std::nothrow) Box);
}

void ShowImage(HWND hwnd, HDC dc, const RECT& r) {
    Box* box = BoxOf(hwnd);
    if (!box->image) {
        FillBackground(dc, ClientSize(hwnd));
        return;
    }
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, box->dc, r.left, r.top, SRCCOPY);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    ShowImage(hwnd, dc, ps.rcPaint);
    EndPaint(hwnd, &ps);
}

void OnPrintClient(HWND hwnd, HDC dc) {
    SIZE size = ClientSize(hwnd);
    ShowImage(hwnd, dc, {0, 0, size.cx, size.cy});
}

void OnLButtonDown(HWND hwnd) {
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if (style & WS_TABSTOP) SetFocus(hwnd);
    if (style & kPictureNotify) {
        WPARAM wp = MAKEWPARAM(GetDlgCtrlID(hwnd), kPictureClicked);
        SendMessageW(GetParent(hwnd), WM_COMMAND, wp, reinterpret_cast<LPARAM>(hwnd));
    }
}

LRESULT PictureProc(HWND hwnd, Box&, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE: OnSize(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_PRINTCLIENT: OnPrintClient(hwnd, reinterpret_cast<HDC>(wp)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd); return 0;
    case WM_COMMAND: return SendMessageW(GetParent(hwnd), WM_COMMAND, wp, lp);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

bool RegisterPictureBox(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProcedure<Box, MakeBox, PictureProc>;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreatePictureBox(HWND parent, int id, int x, int y, int width, int height, DWORD style,
                      DWORD exStyle) {
    auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    return CreateWindowExW(exStyle, kClassName, L"", WS_CHILD | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

HDC PictureDC(HWND box) { return WithImage(box).dc; }

SIZE PictureSize(HWND box) { return ClientSize(box); }

void PictureRefresh(HWND box) {
    if (!IsWindowVisible(box)) return;
    InvalidateRect(box, nullptr, FALSE);
    UpdateWindow(box);
}

void PictureClear(HWND box) {
    Box& b = WithImage(box);
    FillBackground(b.dc, b.size);
}

void PictureSetImage(HWND box, const mdlPaint::IndexedImage& picture) {
    const int width = picture.width, height = picture.height;
    if (width <= 0 || height <= 0 ||
        picture.pixels.size() != std::size_t(width) * std::size_t(height))
        return;
    SIZE now = ClientSize(box);
    if (now.cx != width || now.cy != height) {
        RECT outer{0, 0, width, height};
        AdjustWindowRectEx(&outer, GetWindowLongW(box, GWL_STYLE), FALSE,
                           GetWindowLongW(box, GWL_EXSTYLE));
        SetWindowPos(box, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Box& b = WithImage(box);
    if (!b.image || b.size.cx != width || b.size.cy != height) return;
    GdiFlush();  // drawing into the image is done before its pixels are written
    std::uint32_t colors[256];
    for (int i = 0; i < 256; ++i) {
        const mdlPaint::Rgb c = picture.palette[i];
        colors[i] = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    }
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        b.pixels[i] = colors[picture.pixels[i]];
}

}  // namespace win32
