// Where a bot file's bytes come from: a file, memory, a stream of the shell's.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace mdlBot {

// Fills buf with up to size bytes and returns how many it gave; 0 means the end of the
// input (a read error counts as the end).
struct ByteSource {
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* buf, std::size_t size) = 0;
};

// Bytes in memory as a source (they must outlive it): as many as are asked for each time.
struct TextSource : ByteSource {
    explicit TextSource(std::string_view t) : text(t) {}
    std::size_t Read(char* buf, std::size_t size) override {
        std::size_t n = text.size() < size ? text.size() : size;
        std::memcpy(buf, text.data(), n);
        text.remove_prefix(n);
        return n;
    }
    std::string_view text;
};

}  // namespace mdlBot
