// Finding lines fast: the searches on the reader's hot path.
//
// A bot file is mostly short lines, and most of them are passed over unread. Searching for
// each line's carriage return on its own (a memchr per line) costs a call per line and
// makes every search wait for the one before it. Instead a block of 64 bytes is tested at
// once and its bytes come out as bit masks:
// - CarriageReturns hands out the line ends of a range one by one, for going line by line;
// - BlockMasks gives, besides the carriage returns, the bytes equal to the first byte of a
//   line being looked for, so that only the lines that begin with that byte are looked at.
// The block test uses SSE2, which every x86-64 has; without it at build time a byte loop
// does the same. AVX2 tests a block in half the instructions and the bit instructions that
// come with it count and find bits in one: Avx2Search is built for those processors only
// and is chosen at run time where the processor has them. A long line, with no line end in
// a whole block, is left to memchr.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// GCC and Clang build single functions for other processors than the whole program's.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KOLVANE_AVX2_SEARCH 1
#define KOLVANE_FOR_AVX2 __attribute__((target("avx2,bmi,popcnt")))
#else
#define KOLVANE_AVX2_SEARCH 0
#endif

namespace mdlBot {

// The bytes tested at once: one bit of a 64-bit mask each.
inline constexpr std::ptrdiff_t kBlockBytes = 64;

// The 8 bytes at p, as a word to compare: copied, so any byte order will do.
inline std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether the size bytes at p are those of text, compared a word at a time. For the few
// bytes of a line's head this beats memcmp: where size is a constant it is a compare or
// two, and WebAssembly, which has no memcmp of its own, would call the C library's byte
// loop for every line.
inline bool SameBytes(const char* p, const char* text, std::size_t size) {
    const auto half = [](const char* at) {
        std::uint32_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8)
            if (Word(p + i) != Word(text + i)) return false;
        return Word(p + size - 8) == Word(text + size - 8);  // overlapping the last one
    }
    if (size >= 4) return half(p) == half(text) && half(p + size - 4) == half(text + size - 4);
    for (std::size_t i = 0; i < size; ++i)
        if (p[i] != text[i]) return false;
    return true;
}

// line.starts_with(head), by SameBytes.
inline bool StartsWith(std::string_view line, std::string_view head) {
    return line.size() >= head.size() && SameBytes(line.data(), head.data(), head.size());
}

// The first carriage return in [from, end), or null: memchr, for a long line.
inline const char* NextCarriageReturn(const char* from, const char* end) {
    return static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
}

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
                const char* found = NextCarriageReturn(begin_ + block_, begin_ + size_);
                if (!found) {
                    block_ = size_;
                    return begin_ + size_;
                }
                block_ = static_cast<std::size_t>(found - begin_);
                mask_ = MaskAt(block_);
            }
        }
        const char* cr = begin_ + block_ + std::countr_zero(mask_);
        mask_ &= mask_ - 1;  // handed out
        return cr;
    }

private:
    static constexpr std::size_t kBlock = kBlockBytes;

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

// What a block of 64 bytes holds: bit i stands for the byte at offset i.
struct BlockMasks {
    std::uint64_t carriageReturns;
    std::uint64_t first;  // the bytes equal to the one asked for
};

// The block test every processor runs.
struct BaselineSearch {
    static BlockMasks MasksAt(const char* p, char first) {
        BlockMasks masks{0, 0};
#if defined(__SSE2__)
        const __m128i crs = _mm_set1_epi8('\r'), firsts = _mm_set1_epi8(first);
        for (int i = 0; i < 4; ++i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            masks.carriageReturns |= Bits16(_mm_cmpeq_epi8(bytes, crs)) << (16 * i);
            masks.first |= Bits16(_mm_cmpeq_epi8(bytes, firsts)) << (16 * i);
        }
#else
        for (int i = 0; i < kBlockBytes; ++i) {
            masks.carriageReturns |= std::uint64_t{p[i] == '\r'} << i;
            masks.first |= std::uint64_t{p[i] == first} << i;
        }
#endif
        return masks;
    }

    static std::uint64_t CarriageReturnsAt(const char* p) {
#if defined(__SSE2__)
        const __m128i crs = _mm_set1_epi8('\r');
        std::uint64_t mask = 0;
        for (int i = 0; i < 4; ++i)
            mask |= Bits16(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), crs))
                    << (16 * i);
        return mask;
#else
        return MasksAt(p, '\r').carriageReturns;
#endif
    }

    // The same for the 32 bytes at p: where a short line ends, sooner.
    static std::uint32_t CarriageReturns32At(const char* p) {
#if defined(__SSE2__)
        const __m128i crs = _mm_set1_epi8('\r');
        return static_cast<std::uint32_t>(
            Bits16(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), crs)) |
            Bits16(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), crs)) << 16);
#else
        return static_cast<std::uint32_t>(CarriageReturnsAt(p));
#endif
    }

    // The bits set. Without the POPCNT instruction std::popcount is a call into the
    // compiler's library, which costs more than these few steps; WebAssembly has its own.
    static int Count(std::uint64_t bits) {
#if defined(__POPCNT__) || defined(__wasm__)
        return std::popcount(bits);
#else
        bits -= (bits >> 1) & 0x5555555555555555;
        bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
        bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0f;
        return static_cast<int>((bits * 0x0101010101010101) >> 56);
#endif
    }

private:
#if defined(__SSE2__)
    static std::uint64_t Bits16(__m128i equal) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(equal));
    }
#endif
};

#if KOLVANE_AVX2_SEARCH
// The same with AVX2, POPCNT and BMI. Only a function built for these processors may use
// it (KOLVANE_FOR_AVX2), and it is run only where Avx2SearchRuns() says so.
struct Avx2Search {
    KOLVANE_FOR_AVX2 static BlockMasks MasksAt(const char* p, char first) {
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i crs = _mm256_set1_epi8('\r'), firsts = _mm256_set1_epi8(first);
        return {Bits32(_mm256_cmpeq_epi8(lo, crs)) | Bits32(_mm256_cmpeq_epi8(hi, crs)) << 32,
                Bits32(_mm256_cmpeq_epi8(lo, firsts)) | Bits32(_mm256_cmpeq_epi8(hi, firsts)) << 32};
    }

    KOLVANE_FOR_AVX2 static std::uint64_t CarriageReturnsAt(const char* p) {
        const __m256i crs = _mm256_set1_epi8('\r');
        return Bits32(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), crs)) |
               Bits32(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), crs)) << 32;
    }

    KOLVANE_FOR_AVX2 static std::uint32_t CarriageReturns32At(const char* p) {
        return static_cast<std::uint32_t>(Bits32(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_set1_epi8('\r'))));
    }

    KOLVANE_FOR_AVX2 static int Count(std::uint64_t bits) { return __builtin_popcountll(bits); }

private:
    KOLVANE_FOR_AVX2 static std::uint64_t Bits32(__m256i equal) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(equal));
    }
};

// True when the processor and the system run AVX2 code (the system must keep the wider
// registers) and POPCNT and BMI.
inline bool Avx2SearchRuns() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi");
}
#endif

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
