// Where a bot file's bytes come from: a file, memory, a stream of the shell's.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace mdlBot {

// Fills buf with up to size bytes and returns how many it gave; 0 means the end of the
// input, or that it could not be read on: Error then says which.
struct ByteSource {
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* buf, std::size_t size) = 0;
    // The system's error number once a read has failed; 0 while none has (at the end too).
    virtual int Error() const { return 0; }
};

// An open file descriptor as a source, read by the system's read: a read that a signal
// interrupts is made again, and one that finds no byte ready yet (a non-blocking pipe)
// waits for bytes. Any other failure ends the bytes, and Error tells it. The descriptor is
// closed with the source when owned.
std::unique_ptr<ByteSource> DescriptorSource(int fd, bool owned);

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
