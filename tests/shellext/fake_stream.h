// An IStream that gives its bytes as a test says: in pieces, and ending in one of the ways
// streams end (or never ending), to see what the extension makes of each.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

namespace explorer {

enum class StreamEnd {
    False,     // the last read gives what is left and S_FALSE, then S_FALSE with 0 bytes
    OkEmpty,   // S_OK with 0 bytes, forever
    Error,     // E_FAIL once the bytes are given
    Overclaim, // S_OK claiming more bytes than were asked for
    Never,     // the bytes again and again, for good
};

class FakeStream final : public IStream {
public:
    FakeStream(std::string bytes, ULONG piece, StreamEnd end, bool seekable = true)
        : bytes_(std::move(bytes)), piece_(piece), end_(end), seekable_(seekable) {}

    std::uint64_t BytesGiven() const { return given_; }
    int Reads() const { return reads_; }
    ULONG References() const { return refs_; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (riid == __uuidof(IUnknown) || riid == __uuidof(ISequentialStream) ||
            riid == __uuidof(IStream)) {
            *ppv = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The test owns the stream: the count only tells whether the extension let it go.
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override { return --refs_; }

    STDMETHODIMP Read(void* buffer, ULONG size, ULONG* read) override {
        ++reads_;
        auto* out = static_cast<char*>(buffer);
        const ULONG want = size < piece_ ? size : piece_;
        ULONG n = 0;
        while (n < want && !bytes_.empty()) {
            if (pos_ == bytes_.size()) {
                if (end_ != StreamEnd::Never) break;
                pos_ = 0;
            }
            const std::size_t chunk = std::min<std::size_t>(want - n, bytes_.size() - pos_);
            std::memcpy(out + n, bytes_.data() + pos_, chunk);
            n += ULONG(chunk);
            pos_ += chunk;
        }
        given_ += n;
        if (read) *read = n;
        const bool atEnd = pos_ == bytes_.size() && end_ != StreamEnd::Never;
        if (n > 0) return atEnd && n < size && end_ == StreamEnd::False ? S_FALSE : S_OK;
        switch (end_) {
        case StreamEnd::False: return S_FALSE;
        case StreamEnd::Error: return E_FAIL;
        case StreamEnd::Overclaim:
            if (read) *read = size + 100;
            return S_OK;
        case StreamEnd::OkEmpty:
        case StreamEnd::Never: return S_OK;
        }
        return E_FAIL;
    }
    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* now) override {
        if (!seekable_) return E_NOTIMPL;
        const std::int64_t base = origin == STREAM_SEEK_SET ? 0
                                  : origin == STREAM_SEEK_CUR ? std::int64_t(pos_)
                                                              : std::int64_t(bytes_.size());
        const std::int64_t to = base + move.QuadPart;
        if (to < 0) return STG_E_INVALIDFUNCTION;
        pos_ = std::size_t(std::min<std::int64_t>(to, std::int64_t(bytes_.size())));
        if (now) now->QuadPart = pos_;
        return S_OK;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::string bytes_;
    ULONG piece_;
    StreamEnd end_;
    bool seekable_;
    std::size_t pos_ = 0;
    std::uint64_t given_ = 0;
    int reads_ = 0;
    ULONG refs_ = 1;
};

}  // namespace explorer
