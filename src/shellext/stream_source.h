// A bot file read from the stream Explorer hands a shell extension, through the reader's
// byte-source seam.
//
// Explorer (or its preview host) runs the extension in its own process, so a stream must
// not be able to make it wait, crash or grow: at most kMaxStreamBytes are read, and what
// lies beyond counts as the end of the file. A bot file is a few KiB; 4 MiB is a thousand
// times that and reads in a few milliseconds. A read that fails, that gives no bytes
// (S_FALSE or S_OK alike) or that claims more bytes than were asked for is the end of the
// file too. Memory stays that of the reader's fixed buffers whatever the stream holds.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <cstddef>
#include <cstdint>

#include "bot/byte_source.h"
#include "bot/bot_info.h"

namespace shellext {

inline constexpr std::uint64_t kMaxStreamBytes = 4 * 1024 * 1024;

// The bytes of stream from where it stands, at most limit of them in all.
class StreamSource : public mdlBot::ByteSource {
public:
    explicit StreamSource(IStream* stream, std::uint64_t limit = kMaxStreamBytes);
    ~StreamSource() override;
    std::size_t Read(char* buf, std::size_t size) override;

private:
    IStream* stream_;
    std::uint64_t left_;
};

// The stream IInitializeWithStream hands a handler, held from Take until Drop or the end.
class HeldStream {
public:
    HeldStream() = default;
    HeldStream(const HeldStream&) = delete;
    HeldStream& operator=(const HeldStream&) = delete;
    ~HeldStream() { Drop(); }

    // IInitializeWithStream's result: E_INVALIDARG for no stream, and
    // ERROR_ALREADY_INITIALIZED while one is held.
    HRESULT Take(IStream* stream);
    void Drop();
    IStream* get() const { return stream_; }

private:
    IStream* stream_ = nullptr;
};

// Fills bot, cleared first, from the stream: from its start when it can seek, from where it
// stands otherwise. Throws only std::bad_alloc.
void ReadBotFromStream(IStream* stream, mdlBot::BotRecord& bot);

}  // namespace shellext
