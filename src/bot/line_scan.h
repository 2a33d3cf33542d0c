// Finding line ends fast: the search on the reader's hot path.
//
// A bot file is mostly short lines, and most of them are passed over unread. Searching for
// each line's carriage return on its own (a memchr per line) costs a call per line and
// makes every search wait for the one before it. Instead the carriage returns of a block of
// 64 bytes are found at once, as a bit mask, and handed out one by one; the next block is
// looked at only when one is used up. The block test uses SSE2, which every x86-64 has;
// without it at build time a byte loop does the same. A long line, with no line end in a
// whole block, is left to memchr.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mdlBot {

// The carriage returns of the bytes [begin, end), in order.
class CarriageReturns {
public:
    CarriageReturns(const char* begin, const char* end)
        : begin_(begin), size_(static_cast<std::size_t>(end - begin)), mask_(MaskAt(0)) {}

    // The next carriage return, or end when none is left.
    const char* Next() {
        while (mask_ == 0) [[unlikely]] {
            if (size_ - block_ <= kBlock) return begin_ + size_;
            block_ += kBlock;
            mask_ = MaskAt(block_);
            if (mask_ == 0) {
                // A whole block without a line end: a long line, whose end memchr finds
                // fastest. The masks go on from there.
                const void* found = std::memchr(begin_ + block_, '\r', size_ - block_);
                if (!found) {
                    block_ = size_;
                    return begin_ + size_;
                }
                block_ = static_cast<std::size_t>(static_cast<const char*>(found) - begin_);
                mask_ = MaskAt(block_);
            }
        }
        const char* cr = begin_ + block_ + std::countr_zero(mask_);
        mask_ &= mask_ - 1;  // handed out
        return cr;
    }

private:
    static constexpr std::size_t kBlock = 64;

    // Bit i is set when the byte at offset + i is a carriage return.
    std::uint64_t MaskAt(std::size_t offset) const {
        const char* p = begin_ + offset;
        std::size_t n = size_ - offset;
#if defined(__SSE2__)
        if (n >= kBlock) {
            const __m128i cr = _mm_set1_epi8('\r');
            std::uint64_t mask = 0;
            for (int i = 0; i < 4; ++i) {
                __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
                auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
                mask |= std::uint64_t{bits} << (16 * i);
            }
            return mask;
        }
#endif
        // The last bytes of the range (or every block, without SSE2).
        std::uint64_t mask = 0;
        for (std::size_t i = 0; i < n && i < kBlock; ++i)
            if (p[i] == '\r') mask |= std::uint64_t{1} << i;
        return mask;
    }

    const char* begin_;
    std::size_t size_;
    std::size_t block_ = 0;  // where the block of mask_ begins, from begin_
    std::uint64_t mask_;     // the carriage returns of that block not handed out yet
};

// A line that lies whole in a buffer of bytes: it ends at end, its carriage return, and the
// next line begins at next.
struct WholeLine {
    const char* end;
    const char* next;
};

// The line that ends at the carriage return cr, if it lies whole before bufferEnd (cr is
// bufferEnd when no carriage return was found). At least one byte must follow its line
// break: a CR LF split between two buffers is then never taken for a CR alone, and the
// buffer is not refilled under a line lent out of it while more bytes are left.
inline std::optional<WholeLine> WholeLineTo(const char* cr, const char* bufferEnd) {
    if (cr == bufferEnd) return std::nullopt;
    const char* next = cr + 1;
    // Bot files end their lines in CR LF.
    if (next != bufferEnd && *next == '\n') [[likely]] ++next;
    if (next == bufferEnd) return std::nullopt;
    return WholeLine{cr, next};
}

}  // namespace mdlBot
