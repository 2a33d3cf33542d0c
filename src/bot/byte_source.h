// Where a bot file's bytes come from: a file, memory, a stream of the shell's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace mdlBot {

// A plain file's bytes read at any offset, by several threads at once: a big file is then
// read in pieces side by side. A reader reads a source either at offsets or on from its
// place, not both: a read at an offset may move that place.
struct OffsetReader {
    // Fills buf with up to size bytes from offset and returns how many it gave: 0 at the end,
    // or when the read failed, and then error is the system's error number. A read that a
    // signal interrupts is made again.
    virtual std::size_t ReadAt(std::uint64_t offset, char* buf, std::size_t size, int& error) = 0;
    // The file's size when it was opened; it may grow or shrink while it is read.
    virtual std::uint64_t SizeWhenOpened() const = 0;
    // A read at an offset that the reader came to failed: from now on the source's Error
    // tells it, as if its own read had failed.
    virtual void ReadFailed(int error) = 0;

protected:
    ~OffsetReader() = default;
};

// Fills buf with up to size bytes and returns how many it gave; 0 means the end of the
// input, or that it could not be read on: Error then says which.
struct ByteSource {
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* buf, std::size_t size) = 0;
    // The system's error number once a read has failed; 0 while none has (at the end too).
    virtual int Error() const { return 0; }
    // The same bytes read at offsets: a plain file opened by its name has them; null for
    // any other source.
    virtual OffsetReader* AtOffsets() { return nullptr; }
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
