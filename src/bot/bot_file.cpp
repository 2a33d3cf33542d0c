#include "bot/bot_file.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

#include "text/utf.h"

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace mdlBot {
namespace {

#ifdef _WIN32
int ReadSome(int fd, char* buf, std::size_t size) {
    return _read(fd, buf, static_cast<unsigned>(size < kMostReadAtOnce ? size : kMostReadAtOnce));
}
int CloseDescriptor(int fd) { return _close(fd); }
void WaitForBytes(int) {}
#else
int ReadSome(int fd, char* buf, std::size_t size) {
    return static_cast<int>(::read(fd, buf, size < kMostReadAtOnce ? size : kMostReadAtOnce));
}
int CloseDescriptor(int fd) { return ::close(fd); }
void WaitForBytes(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}
#endif

struct FdSource : ByteSource {
    FdSource(int f, bool o, std::optional<std::uint64_t> plainSize = std::nullopt)
        : fd(f), owned(o), size(plainSize) {}
    ~FdSource() override {
        if (owned) CloseDescriptor(fd);
    }
    std::size_t Read(char* buf, std::size_t want) override {
        // Once bytes are read from its place, reads at offsets would give them again.
        size.reset();
        if (error) return 0;
        for (;;) {
            const int n = ReadSome(fd, buf, want);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                WaitForBytes(fd);
                continue;
            }
            error = errno;
            return 0;
        }
    }
    int Error() const override { return error; }
    std::optional<PlainFile> Plain() const override {
        if (!size) return std::nullopt;
        return PlainFile{fd, *size};
    }

    int fd;
    bool owned;
    int error = 0;
    std::optional<std::uint64_t> size;  // a plain file's, when opened by its name and not read yet
};

bool Refill(BotFile& file) {
    if (file.pos < file.len) return true;
    if (file.drained) return false;
    file.pos = 0;
    file.len = file.source->Read(file.chunk.get(), kReadChunk);
    if (file.len == 0) file.drained = true;
    return file.len > 0;
}

long long LineFeeds(const char* from, std::size_t n) {
    long long count = 0;
    const char* end = from + n;
    while (const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(end - from))) {
        ++count;
        from = static_cast<const char*>(lf) + 1;
    }
    return count;
}

// A piece of the current line: counted whole, kept as far as there is room.
void Keep(BotFile& file, const char* from, std::size_t n) {
    if (file.countLineFeeds) file.lineFeeds += LineFeeds(from, n);
    std::size_t room = kMaxKeptLine - file.lineLength;
    if (n > room) {
        n = room;
        file.lineCut = true;
    }
    std::memcpy(file.line.get() + file.lineLength, from, n);
    file.lineLength += n;
}

// Only a plain file is a bot file: a folder, a device or a pipe (CON, /dev/zero, a FIFO)
// could fail oddly, be read forever or wait for input for good. The descriptor, or -1, and
// the file's size.
#ifdef _WIN32
int OpenPlainFile(const std::string& path, std::uint64_t& size) {
    // The path as UTF-16, so that any path the command line can carry opens.
    const int fd = _wopen(mdlCommon::WideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY);
    if (fd < 0) return -1;
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        _close(fd);
        return -1;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}
#else
int OpenPlainFile(const std::string& path, std::uint64_t& size) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}
#endif

std::unique_ptr<ByteSource> OpenSource(const std::string& path) {
    // The C file calls end a path at its first NUL, which would open some other file.
    if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
    std::uint64_t size = 0;
    const int fd = OpenPlainFile(path, size);
    if (fd < 0) return nullptr;
    return std::make_unique<FdSource>(fd, true, size);
}

}  // namespace

BotFile::BotFile(std::unique_ptr<ByteSource> src)
    : BotFile(std::move(src), std::unique_ptr<char[]>(new char[kReadChunk]),
              std::unique_ptr<char[]>(new char[kMaxKeptLine])) {}

BotFile::BotFile(std::unique_ptr<ByteSource> src, std::unique_ptr<char[]> chunkBuffer,
                 std::unique_ptr<char[]> lineBuffer)
    : source(std::move(src)),
      chunk(std::move(chunkBuffer)),
      line(std::move(lineBuffer)),
      text(line.get()) {}

void CloseBotFile::operator()(BotFile* file) const { delete file; }

BotFilePtr BotFileOver(std::unique_ptr<ByteSource> source) {
    return BotFilePtr(new BotFile(std::move(source)));
}

BotFilePtr OpenBotFile(const std::string& path) {
    std::unique_ptr<ByteSource> source = OpenSource(path);
    return source ? BotFileOver(std::move(source)) : nullptr;
}

std::unique_ptr<ByteSource> OpenNamedSource(const std::string& fileName) {
    return OpenSource(TrimSpaces(fileName));
}

BotFilePtr OpenNamedBotFile(const std::string& fileName) {
    return OpenBotFile(TrimSpaces(fileName));
}

BotFilePtr BotFileFromText(std::string_view text) {
    return BotFileOver(std::make_unique<TextSource>(text));
}

// Every field but the buffers comes from a new file's own initialisers, so that none is
// left over from the last file, whatever fields the file gains.
void RestartBotFile(BotFile& file, std::unique_ptr<ByteSource> source) {
    file = BotFile(std::move(source), std::move(file.chunk), std::move(file.line));
}

std::unique_ptr<ByteSource> DescriptorSource(int fd, bool owned) {
    return std::make_unique<FdSource>(fd, owned);
}

int ReadError(const BotFile& file) { return file.piecesError ? file.piecesError : file.source->Error(); }

void CountLineFeeds(BotFile& file) { file.countLineFeeds = true; }

bool AtEndOfFile(BotFile& file) { return AtEnd(file); }

std::string_view Ahead(const BotFile& file) {
    return {file.chunk.get() + file.pos, file.len - file.pos};
}

bool AtEndAfterChunk(BotFile& file) {
    return !Refill(file);
}

bool ReadLine(BotFile& file) {
    if (!Refill(file)) return false;
    file.lineLength = 0;
    file.lineCut = false;
    ++file.lineNumber;
    file.editorLine += 1 + file.lineFeeds;
    file.lineFeeds = 0;

    // Most lines lie whole inside the chunk: the line is then lent out of it.
    const char* start = file.chunk.get() + file.pos;
    const char* chunkEnd = file.chunk.get() + file.len;
    const char* cr = NextCarriageReturn(start, chunkEnd);
    if (std::optional<WholeLine> whole = WholeLineTo(cr ? cr : chunkEnd, chunkEnd)) {
        LendLine(file, start, *whole);
        if (file.countLineFeeds) file.lineFeeds = LineFeeds(start, static_cast<std::size_t>(whole->end - start));
        return true;
    }

    // Otherwise the line is gathered into the line buffer across refills.
    file.text = file.line.get();
    for (;;) {
        if (!cr) {
            Keep(file, start, file.len - file.pos);
            file.pos = file.len;
            if (!Refill(file)) return true;  // the last line has no line break
            start = file.chunk.get() + file.pos;
            cr = NextCarriageReturn(start, file.chunk.get() + file.len);
            continue;
        }
        Keep(file, start, static_cast<std::size_t>(cr - start));
        file.pos += static_cast<std::size_t>(cr - start) + 1;
        if (Refill(file) && file.chunk[file.pos] == '\n') ++file.pos;
        return true;
    }
}

}  // namespace mdlBot
