// Where a bot file's bytes come from: a file, memory, a stream of the shell's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace mdlBot {

// The most bytes one read of a descriptor asks for, 1 GiB: the C runtime's count is an int.
inline constexpr std::size_t kMostReadAtOnce = std::size_t{1} << 30;

// A file's bytes read at any offset, by several threads at once: a big plain file is then
// read in pieces side by side.
struct OffsetReader {
    // Fills buf with up to size bytes from offset and returns how many it gave: 0 at the end,
    // or when the read failed, and then error is the system's error number. A read that a
    // signal interrupts is made again.
    virtual std::size_t ReadAt(std::uint64_t offset, char* buf, std::size_t size, int& error) = 0;
    // The file's size when it was opened; it may grow or shrink while it is read.
    virtual std::uint64_t SizeWhenOpened() const = 0;

protected:
    ~OffsetReader() = default;
};

// A plain file opened by its name: its descriptor, and its size when opened.
struct PlainFile {
    int fd;
    std::uint64_t size;
};

// Fills buf with up to size bytes and returns how many it gave; 0 means the end of the
// input, or that it could not be read on: Error then says which.
struct ByteSource {
    virtual ~ByteSource() = default;
    virtual std::size_t Read(char* buf, std::size_t size) = 0;
    // The system's error number once a read has failed; 0 while none has (at the end too).
    virtual int Error() const { return 0; }
    // Bytes that can also be read at offsets: a source that reads them so itself, or a plain
    // file opened by its name and not read from yet, whose descriptor the reader then reads
    // at offsets; neither for any other source. A reader reads a source either at offsets or
    // on from its place, not both: a read at an offset may move that place.
    virtual OffsetReader* AtOffsets() { return nullptr; }
    virtual std::optional<PlainFile> Plain() const { return std::nullopt; }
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
