#include "bot/bot_file.h"

#include <cstring>
#include <optional>

#include <sys/stat.h>

#include "text/utf.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mdlBot {
namespace {

struct FileSource : ByteSource {
    explicit FileSource(std::FILE* f) : file(f) {}
    ~FileSource() override { std::fclose(file); }
    std::size_t Read(char* buf, std::size_t size) override {
        return std::fread(buf, 1, size, file);
    }
    std::FILE* file;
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
// could fail oddly, be read forever or wait for input for good.
#ifdef _WIN32
std::FILE* OpenPlainFile(const std::string& path) {
    // The path as UTF-16, so that any path the command line can carry opens.
    std::FILE* f = _wfopen(mdlCommon::WideFromUtf8(path).c_str(), L"rb");
    if (!f) return nullptr;
    struct _stat64 st;
    if (_fstat64(_fileno(f), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}
#else
std::FILE* OpenPlainFile(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    std::FILE* f = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) f = fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}
#endif

std::unique_ptr<ByteSource> OpenSource(const std::string& path) {
    // The C file calls end a path at its first NUL, which would open some other file.
    if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
    std::FILE* f = OpenPlainFile(path);
    if (!f) return nullptr;
    std::setvbuf(f, nullptr, _IONBF, 0);  // the file keeps its own chunk buffer
    return std::make_unique<FileSource>(f);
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
