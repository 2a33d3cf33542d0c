// The thumbnail provider as Explorer uses it: found through the file type, made with
// CoCreateInstance, handed a stream on a bot file, asked for pictures of the sizes of its
// icon views; and the same class on streams that misbehave.
#include <gtest/gtest.h>

#include <thumbcache.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bot/bot_reader.h"
#include "explorer.h"
#include "fake_stream.h"
#include "glyphs/glyph_table.h"
#include "preview/thumbnail.h"
#include "registered.h"
#include "shellext/class_ids.h"
#include "shellext/stream_source.h"
#include "support/built_in_sheet.h"
#include "support/same_pixels.h"

namespace {

using explorer::Com;
using explorer::FakeStream;
using explorer::StreamEnd;
using mdlPaint::RgbImage;
using shellext::kMaxStreamBytes;

constexpr UINT kSizes[] = {32, 96, 256};

// The record the reader makes of these bytes, as far as the extension reads a stream.
mdlBot::BotRecord RecordOf(const std::string& bytes) {
    mdlBot::BotRecord bot;
    const std::string_view read = std::string_view(bytes).substr(0, kMaxStreamBytes);
    mdlBot::ReadBotStream(bot, *mdlBot::BotFileFromText(read));
    return bot;
}

RgbImage Portable(const mdlBot::BotRecord& bot, int size) {
    mdlSwitches::BuildGlyphTable();
    return *preview::RenderThumbnail(bot, test_support::BuiltInSheet(), size);
}

// The bitmap's pixels, read as a 32-bit DIB section with its top row first: only a top-down
// bitmap gives the picture the right way up (GetObject tells the height without its sign).
// opaque says whether every alpha byte is 0xFF. A bitmap of another form gives an empty
// picture.
RgbImage Picture(HBITMAP bitmap, bool& opaque) {
    DIBSECTION dib{};
    opaque = false;
    if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 32 ||
        !dib.dsBm.bmBits)
        return {};
    RgbImage out{int(dib.dsBm.bmWidth), int(dib.dsBm.bmHeight), {}};
    const auto* bgra = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
    opaque = true;
    for (int i = 0; i < out.width * out.height; ++i) {
        out.rgb.insert(out.rgb.end(), {bgra[4 * i + 2], bgra[4 * i + 1], bgra[4 * i]});
        opaque = opaque && bgra[4 * i + 3] == 0xFF;
    }
    return out;
}

// The provider's picture at size, or an empty one when it gave none.
RgbImage Thumbnail(IThumbnailProvider* provider, UINT size, bool& opaque) {
    HBITMAP bitmap = nullptr;
    WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
    const HRESULT hr = provider->GetThumbnail(size, &bitmap, &alpha);
    EXPECT_EQ(hr, S_OK) << size;
    EXPECT_EQ(alpha, WTSAT_RGB);
    if (!bitmap) return {};
    RgbImage picture = Picture(bitmap, opaque);
    DeleteObject(bitmap);
    return picture;
}

std::string ReadAll(const char* path) {
    std::string bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

// Every byte value, NUL and line ends included, with a shirt among them.
std::string Binary() {
    std::string bytes;
    for (int round = 0; round < 64; ++round)
        for (int b = 255; b >= 0; --b) bytes += char(b);
    bytes.insert(5000, "\r\nwait;shirt=\r\nwait;impulse 4\r\n\r\n");
    return bytes;
}

// A name, then comment lines up to `size` bytes, then a shirt: read whole, the shirt is red;
// read as far as the extension reads, it is not there when size is beyond the limit.
std::string Long(std::size_t size) {
    std::string bytes = "wait;name=\r\nwait;impulse 66\r\nwait;impulse 111\r\nwait;impulse_0\r\n";
    const std::string filler = "// a comment line, passed over by the reader, for length\r\n";
    while (bytes.size() + filler.size() < size) bytes += filler;
    bytes.append(size - bytes.size(), '/');
    return bytes + "\r\nwait;shirt=\r\nwait;impulse 4\r\n\r\n";
}

struct FileCase {
    const char* name;
    std::string bytes;
};

std::vector<FileCase> Files() {
    return {
        {"worked example", ReadAll(KOLVANE_SOURCE_DIR "/examples/Bolt.bot")},
        {"empty", ""},
        {"binary", Binary()},
        {"LF line ends only", "wait;name=\nwait;impulse 66\nwait;impulse_0\nwait;shirt=\n"},
        {"just within the read limit", Long(kMaxStreamBytes - 64)},
        {"huge", Long(kMaxStreamBytes + 1024 * 1024)},
    };
}

class ThumbnailProvider : public testing::Test {
protected:
    void SetUp() override { folder_ = explorer::TempFolder(L"thumbnails"); }
    void TearDown() override { explorer::RemoveTree(folder_); }

    static HRESULT Make(Com<IThumbnailProvider>& provider) {
        return explorer::CreateHandler(shellext::kThumbnailSlot, provider);
    }

    std::wstring folder_;
};

TEST_F(ThumbnailProvider, DrawsTheFileAsThePortableRenderDoes) {
    ASSERT_TRUE(explorer::Registered());
    ASSERT_EQ(RecordOf(Files()[0].bytes).Shirt, 4) << "examples/Bolt.bot was not read";
    for (const FileCase& c : Files()) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder_ + L"\\bot file.bot";
        explorer::WriteBytes(path, c.bytes);
        Com<IStream> stream;
        ASSERT_HRESULT_SUCCEEDED(explorer::StreamOnFile(path, stream));
        Com<IThumbnailProvider> provider;
        ASSERT_HRESULT_SUCCEEDED(Make(provider));
        Com<IInitializeWithStream> init;
        ASSERT_HRESULT_SUCCEEDED(provider.As(init));
        ASSERT_HRESULT_SUCCEEDED(init->Initialize(stream.get(), STGM_READ));
        const mdlBot::BotRecord bot = RecordOf(c.bytes);
        for (UINT size : kSizes) {
            bool opaque = false;
            const RgbImage picture = Thumbnail(provider.get(), size, opaque);
            EXPECT_EQ(picture.width, int(size));
            EXPECT_EQ(picture.height, int(size));
            EXPECT_TRUE(opaque) << size;
            EXPECT_TRUE(test_support::SamePixels(picture, Portable(bot, int(size)))) << size;
        }
    }
}

// What the read limit means for the two long files: the shirt after it is not read.
TEST_F(ThumbnailProvider, TheReadLimitIsTheEndOfTheFile) {
    EXPECT_EQ(RecordOf(Long(kMaxStreamBytes - 64)).Shirt, 4);
    EXPECT_EQ(RecordOf(Long(kMaxStreamBytes + 1024 * 1024)).Shirt, mdlBot::kNoColor);
    mdlBot::BotRecord whole;
    const std::string huge = Long(kMaxStreamBytes + 1024 * 1024);
    mdlBot::ReadBotStream(whole, *mdlBot::BotFileFromText(huge));
    EXPECT_EQ(whole.Shirt, 4);
}

struct StreamCase {
    const char* what;
    ULONG piece;
    StreamEnd end;
    bool seekable;
};

// However a stream gives its bytes and however it ends, the picture is that of the bytes
// it gave, up to the read limit; a stream that never ends is read no further than that.
TEST_F(ThumbnailProvider, StreamsThatMisbehave) {
    ASSERT_TRUE(explorer::Registered());
    const std::string bolt = ReadAll(KOLVANE_SOURCE_DIR "/examples/Bolt.bot");
    const StreamCase cases[] = {
        {"whole, S_FALSE at the end", 1 << 20, StreamEnd::False, true},
        {"one byte a read", 1, StreamEnd::False, true},
        {"odd pieces", 7, StreamEnd::False, true},
        {"S_OK with no bytes at the end", 13, StreamEnd::OkEmpty, true},
        {"an error at the end", 64, StreamEnd::Error, true},
        {"more bytes claimed than asked for", 64, StreamEnd::Overclaim, true},
        {"no seeking", 64, StreamEnd::False, false},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakeStream stream(bolt, c.piece, c.end, c.seekable);
        {
            Com<IThumbnailProvider> provider;
            ASSERT_HRESULT_SUCCEEDED(Make(provider));
            Com<IInitializeWithStream> init;
            ASSERT_HRESULT_SUCCEEDED(provider.As(init));
            ASSERT_HRESULT_SUCCEEDED(init->Initialize(&stream, STGM_READ));
            bool opaque = false;
            EXPECT_TRUE(test_support::SamePixels(Thumbnail(provider.get(), 96, opaque),
                                                 Portable(RecordOf(bolt), 96)));
        }
        EXPECT_EQ(stream.References(), ULONG{1}) << "the provider keeps the stream";
    }
}

// A bot without its "wait;addbot", given again and again: the reader would go on for good,
// so the provider stops at the read limit and draws what it read up to there.
TEST_F(ThumbnailProvider, AStreamThatNeverEndsIsReadUpToTheLimit) {
    ASSERT_TRUE(explorer::Registered());
    const std::string round =
        "wait;name=\r\nwait;impulse 66\r\nwait;impulse 111\r\nwait;impulse_0\r\n"
        "wait;shirt=\r\nwait;impulse 12\r\n// and again\r\n";
    FakeStream stream(round, 1 << 16, StreamEnd::Never);
    Com<IThumbnailProvider> provider;
    ASSERT_HRESULT_SUCCEEDED(Make(provider));
    Com<IInitializeWithStream> init;
    ASSERT_HRESULT_SUCCEEDED(provider.As(init));
    ASSERT_HRESULT_SUCCEEDED(init->Initialize(&stream, STGM_READ));
    std::string given;
    while (given.size() < kMaxStreamBytes) given += round;
    bool opaque = false;
    EXPECT_TRUE(test_support::SamePixels(Thumbnail(provider.get(), 96, opaque),
                                         Portable(RecordOf(given), 96)));
    EXPECT_EQ(stream.BytesGiven(), kMaxStreamBytes);
    EXPECT_EQ(RecordOf(given).Shirt, 12);
}

TEST_F(ThumbnailProvider, StreamSourceReadsNoFurtherThanItsLimit) {
    FakeStream stream("wait;impulse 1\r\n", 1000, StreamEnd::Never);
    {
        shellext::StreamSource source(&stream, 100000);
        std::vector<char> buf(65536);
        std::uint64_t total = 0;
        for (std::size_t n; (n = source.Read(buf.data(), buf.size())) > 0;) total += n;
        EXPECT_EQ(total, 100000u);
        EXPECT_EQ(source.Read(buf.data(), buf.size()), 0u);
    }
    EXPECT_EQ(stream.BytesGiven(), 100000u);
    EXPECT_EQ(stream.References(), ULONG{1});
}

TEST_F(ThumbnailProvider, CallsOutOfOrderOrOutOfRange) {
    ASSERT_TRUE(explorer::Registered());
    Com<IThumbnailProvider> provider;
    ASSERT_HRESULT_SUCCEEDED(Make(provider));
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    WTS_ALPHATYPE alpha = WTSAT_ARGB;
    EXPECT_EQ(provider->GetThumbnail(96, &bitmap, &alpha), E_UNEXPECTED);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(provider->GetThumbnail(96, nullptr, &alpha), E_POINTER);

    Com<IInitializeWithStream> init;
    ASSERT_HRESULT_SUCCEEDED(provider.As(init));
    EXPECT_EQ(init->Initialize(nullptr, STGM_READ), E_INVALIDARG);
    FakeStream stream("", 1, StreamEnd::False);
    ASSERT_EQ(init->Initialize(&stream, STGM_READ), S_OK);
    EXPECT_EQ(init->Initialize(&stream, STGM_READ), HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED));
    for (UINT size : {0u, UINT(preview::kMaxThumbnailSize) + 1, 0xFFFFFFFFu}) {
        bitmap = reinterpret_cast<HBITMAP>(1);
        EXPECT_EQ(provider->GetThumbnail(size, &bitmap, &alpha), E_INVALIDARG) << size;
        EXPECT_EQ(bitmap, nullptr);
    }
    bool opaque = false;
    EXPECT_EQ(Thumbnail(provider.get(), 1, opaque).width, 1);
    EXPECT_EQ(Thumbnail(provider.get(), preview::kMaxThumbnailSize, opaque).width,
              preview::kMaxThumbnailSize);
    EXPECT_TRUE(opaque);
}

}  // namespace
