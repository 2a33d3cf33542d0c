#include "shellext/preview_handler.h"

#include <ocidl.h>
#include <propsys.h>
#include <shobjidl.h>

#include <new>
#include <optional>

#include "shellext/com_base.h"
#include "shellext/preview_pane.h"
#include "shellext/stream_source.h"

namespace shellext {
namespace {

class PreviewHandler final
    : public ComObject<PreviewHandler, IPreviewHandler, IInitializeWithStream, IObjectWithSite,
                       IOleWindow, IPreviewHandlerVisuals> {
public:
    ~PreviewHandler() {
        DestroyPane();
        SetSite(nullptr);
    }

    // IInitializeWithStream
    STDMETHODIMP Initialize(IStream* stream, DWORD) override { return stream_.Take(stream); }

    // IPreviewHandler
    STDMETHODIMP SetWindow(HWND parent, const RECT* rect) override {
        if (!rect) return E_INVALIDARG;
        parent_ = parent;
        rect_ = *rect;
        if (pane_) PlacePane(pane_, parent_, rect_);
        return S_OK;
    }

    STDMETHODIMP SetRect(const RECT* rect) override {
        if (!rect) return E_INVALIDARG;
        rect_ = *rect;
        if (pane_) PlacePane(pane_, parent_, rect_);
        return S_OK;
    }

    // Reads the bot from the stream and shows it in the pane, made here on the first call.
    STDMETHODIMP DoPreview() override {
        if (!stream_.get() || !parent_) return E_UNEXPECTED;
        try {
            mdlBot::BotRecord bot;
            ReadBotFromStream(stream_.get(), bot);
            if (pane_) {
                SetPaneBot(pane_, bot);
                return S_OK;
            }
            pane_ = CreatePane(parent_, rect_, bot, Colors());
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
        if (pane_) return S_OK;
        const DWORD error = GetLastError();
        return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }

    // Destroys the pane and lets the stream go; Initialize may then hand over another.
    STDMETHODIMP Unload() override {
        DestroyPane();
        stream_.Drop();
        return S_OK;
    }

    STDMETHODIMP SetFocus() override {
        if (!pane_) return S_FALSE;
        ::SetFocus(pane_);
        return S_OK;
    }

    STDMETHODIMP QueryFocus(HWND* focus) override {
        if (!focus) return E_INVALIDARG;
        *focus = ::GetFocus();
        if (*focus) return S_OK;
        const DWORD error = GetLastError();
        return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }

    // The pane uses no keys: each goes to the frame, which may take it as an accelerator of
    // its own (S_OK) or not (S_FALSE).
    STDMETHODIMP TranslateAccelerator(MSG* msg) override {
        return frame_ ? frame_->TranslateAccelerator(msg) : S_FALSE;
    }

    // IObjectWithSite
    STDMETHODIMP SetSite(IUnknown* site) override {
        if (frame_) frame_->Release();
        if (site_) site_->Release();
        frame_ = nullptr;
        site_ = site;
        if (!site_) return S_OK;
        site_->AddRef();
        void* frame = nullptr;
        if (SUCCEEDED(site_->QueryInterface(__uuidof(IPreviewHandlerFrame), &frame)))
            frame_ = static_cast<IPreviewHandlerFrame*>(frame);
        return S_OK;
    }

    STDMETHODIMP GetSite(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return site_ ? site_->QueryInterface(riid, ppv) : E_FAIL;
    }

    // IOleWindow: the window the pane lives in.
    STDMETHODIMP GetWindow(HWND* window) override {
        if (!window) return E_INVALIDARG;
        *window = parent_;
        return parent_ ? S_OK : E_FAIL;
    }

    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IPreviewHandlerVisuals: the pane takes the host's background and text colours. Its
    // labels keep the window's Verdana, which their places are made for.
    STDMETHODIMP SetBackgroundColor(COLORREF color) override {
        background_ = color;
        if (pane_) SetPaneColors(pane_, Colors());
        return S_OK;
    }

    STDMETHODIMP SetFont(const LOGFONTW* font) override { return font ? S_OK : E_INVALIDARG; }

    STDMETHODIMP SetTextColor(COLORREF color) override {
        text_ = color;
        if (pane_) SetPaneColors(pane_, Colors());
        return S_OK;
    }

private:
    PaneColors Colors() const {
        PaneColors colors = WindowColors();
        if (background_) colors.background = *background_;
        if (text_) colors.text = *text_;
        return colors;
    }

    void DestroyPane() {
        if (pane_ && IsWindow(pane_)) DestroyWindow(pane_);
        pane_ = nullptr;
    }

    HeldStream stream_;
    IUnknown* site_ = nullptr;
    IPreviewHandlerFrame* frame_ = nullptr;
    HWND parent_ = nullptr;
    RECT rect_{};
    HWND pane_ = nullptr;
    std::optional<COLORREF> background_, text_;
};

}  // namespace

HRESULT CreatePreviewHandler(REFIID riid, void** ppv) {
    return CreateObject<PreviewHandler>(riid, ppv);
}

}  // namespace shellext
