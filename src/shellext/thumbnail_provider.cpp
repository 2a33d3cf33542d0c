#include "shellext/thumbnail_provider.h"

#include <propsys.h>
#include <thumbcache.h>

#include <atomic>
#include <memory>
#include <new>

#include "glyphs/glyph_sheet.h"
#include "glyphs/glyph_sheet_bytes.h"
#include "preview/thumbnail.h"
#include "shellext/com_base.h"
#include "shellext/stream_source.h"
#include "win32/dib_section.h"

namespace shellext {
namespace {

// The picture's memory is kept from one thumbnail to the next: Explorer asks for a folder's
// thumbnails one after another, and a heap may hand out a block of a picture's size
// (192 KiB at 256 pixels) as fresh memory every time, paged in as it is drawn. Wine's does:
// that was 40 us of a thumbnail's 300 there. One picture is kept, of at most
// kKeptPictureSize pixels a side, for one thumbnail at a time; it goes with the DLL.
constexpr UINT kKeptPictureSize = 256;
std::atomic<mdlPaint::RgbImage*> keptPicture{nullptr};
struct KeptPictureFreed {
    ~KeptPictureFreed() { delete keptPicture.exchange(nullptr); }
} keptPictureFreed;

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
            std::unique_ptr<mdlPaint::RgbImage> picture(keptPicture.exchange(nullptr));
            if (!picture) picture = std::make_unique<mdlPaint::RgbImage>();
            if (!preview::DrawThumbnail(*picture, bot, *sheet, int(cx))) return E_FAIL;
            *bitmap = ThumbnailBitmap(*picture);
            if (cx <= kKeptPictureSize) delete keptPicture.exchange(picture.release());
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
