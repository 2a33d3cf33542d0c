#include "shellext/thumbnail_provider.h"

#include <propsys.h>
#include <thumbcache.h>

#include <new>
#include <optional>

#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "preview/thumbnail.h"
#include "shellext/com_base.h"
#include "shellext/stream_source.h"
#include "win32/dib_section.h"

namespace shellext {
namespace {

class ThumbnailProvider final
    : public ComObject<ThumbnailProvider, IInitializeWithStream, IThumbnailProvider> {
public:
    // IInitializeWithStream
    STDMETHODIMP Initialize(IStream* stream, DWORD) override { return stream_.Take(stream); }

    // IThumbnailProvider
    STDMETHODIMP GetThumbnail(UINT cx, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) override {
        if (!bitmap || !alpha) return E_POINTER;
        *bitmap = nullptr;
        *alpha = WTSAT_UNKNOWN;
        if (!stream_.get()) return E_UNEXPECTED;
        if (cx < 1 || cx > UINT(preview::kMaxThumbnailSize)) return E_INVALIDARG;
        try {
            mdlBot::BotRecord bot;
            ReadBotFromStream(stream_.get(), bot);
            const mdlPaint::IndexedImage* sheet = mdlPaint::BuiltInGlyphSheet();
            if (!sheet) return E_FAIL;
            std::optional<mdlPaint::RgbImage> picture =
                preview::RenderThumbnail(bot, *sheet, int(cx));
            if (!picture) return E_FAIL;
            *bitmap = ThumbnailBitmap(*picture);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
        if (!*bitmap) return E_OUTOFMEMORY;
        *alpha = WTSAT_RGB;
        return S_OK;
    }

private:
    HeldStream stream_;
};

}  // namespace

HRESULT CreateThumbnailProvider(REFIID riid, void** ppv) {
    return CreateObject<ThumbnailProvider>(riid, ppv);
}

HBITMAP ThumbnailBitmap(const mdlPaint::RgbImage& picture) {
    std::uint32_t* pixels = nullptr;
    HBITMAP bitmap = win32::MakeTopDownDib(picture.width, picture.height, pixels);
    if (bitmap) mdlPaint::CopyAsBgra(picture, reinterpret_cast<std::uint8_t*>(pixels));
    return bitmap;
}

}  // namespace shellext
