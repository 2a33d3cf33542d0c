#include "shellext/stream_source.h"

#include <algorithm>
#include <memory>

#include "bot/bot_reader.h"

namespace shellext {

StreamSource::StreamSource(IStream* stream, std::uint64_t limit) : stream_(stream), left_(limit) {
    stream_->AddRef();
}

StreamSource::~StreamSource() { stream_->Release(); }

std::size_t StreamSource::Read(char* buf, std::size_t size) {
    const ULONG asked = static_cast<ULONG>(std::min<std::uint64_t>({size, left_, 1u << 30}));
    if (asked == 0) return 0;
    ULONG got = 0;
    const HRESULT hr = stream_->Read(buf, asked, &got);
    if (FAILED(hr) || got == 0 || got > asked) {
        left_ = 0;
        return 0;
    }
    left_ -= got;
    return got;
}

HRESULT HeldStream::Take(IStream* stream) {
    if (!stream) return E_INVALIDARG;
    if (stream_) return HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED);
    stream_ = stream;
    stream_->AddRef();
    return S_OK;
}

void HeldStream::Drop() {
    if (stream_) stream_->Release();
    stream_ = nullptr;
}

void ReadBotFromStream(IStream* stream, mdlBot::BotRecord& bot) {
    mdlBot::ClearBot(bot);
    // A stream that cannot seek is read from where it stands.
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    mdlBot::ReadBotStream(bot, *mdlBot::BotFileOver(std::make_unique<StreamSource>(stream)));
}

}  // namespace shellext
