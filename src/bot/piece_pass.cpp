#include "bot/piece_pass.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#if KOLVANE_PIECE_HELPERS
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif
#endif

namespace mdlBot {
namespace {

// A piece: big enough that handing it over costs little beside scanning it, small enough
// that the pieces scanned ahead of the pass stay small beside the 16 MiB botinfo may take.
constexpr std::size_t kPieceBytes = 512 * 1024;
// The threads that scan, the pass's own among them. Four already read a file faster than
// one thread can merely copy it out of the page cache; more would take the cores of
// whatever else the machine runs.
constexpr unsigned kMostThreads = 4;
// Below this a file is read in one go: starting and ending the helpers costs about half a
// millisecond, what reading some 4 MiB in one go costs.
constexpr std::uint64_t kPiecesFrom = 16 * kPieceBytes;
// The pieces each thread may scan ahead of the pass.
constexpr unsigned kPiecesAheadPerThread = 2;

// The cores this process may run on.
unsigned Cores() {
#if KOLVANE_PIECE_HELPERS
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
#else
    return 1;
#endif
}

}  // namespace

std::optional<PiecePlan> PiecePlanFor(BotFile& file) {
    std::optional<read_pass::DescriptorReads> descriptor;
    const OffsetReader* reader = read_pass::ReadsAtOffsets(file, descriptor);
    if (!reader || reader->SizeWhenOpened() < kPiecesFrom) return std::nullopt;
    if (file.len != 0 || file.drained || file.lineNumber != 0 || file.countLineFeeds) return std::nullopt;
    const unsigned cores = Cores();
    if (cores < 2) return std::nullopt;
    return PiecePlan{kPieceBytes, std::min(cores, kMostThreads) - 1};
}

namespace read_pass {

#if KOLVANE_PIECE_HELPERS
std::size_t DescriptorReads::ReadAt(std::uint64_t offset, char* buf, std::size_t size, int& error) {
    if (size > kMostReadAtOnce) size = kMostReadAtOnce;
    for (;;) {
#ifdef _WIN32
        long long n = -1;
        {
            const std::lock_guard<std::mutex> hold(turn_);
            if (_lseeki64(file_.fd, static_cast<long long>(offset), SEEK_SET) >= 0)
                n = _read(file_.fd, buf, static_cast<unsigned>(size));
        }
#else
        const long long n = ::pread(file_.fd, buf, size, static_cast<off_t>(offset));
#endif
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        error = errno;
        return 0;
    }
}

#endif

OffsetReader* ReadsAtOffsets(BotFile& file, std::optional<DescriptorReads>& descriptor) {
    if (OffsetReader* own = file.source->AtOffsets()) return own;
#if KOLVANE_PIECE_HELPERS
    if (const std::optional<PlainFile> plain = file.source->Plain()) return &descriptor.emplace(*plain);
#else
    (void)descriptor;
#endif
    return nullptr;
}

namespace {

// A cache line of its own, as the threads write to theirs side by side.
struct alignas(64) Slot {
    Piece piece;
    std::uint64_t number = 0;  // the piece it holds
    bool done = false;         // scanned
};

}  // namespace

// What the pass and the helpers share, under mutex. Piece i goes into slot i % slots.size(),
// which is free once the pass is done with piece i - slots.size(). Pieces are taken for
// scanning in the file's order; the file ends in lastPiece, and none after it is taken.
struct PieceWaitLines::Shared {
    Shared(OffsetReader& f, PiecePlan p, ScanFunction s, BotFile& scanWith)
        : file(f), plan(p), scan(s), slots((p.helpers + 1) * kPiecesAheadPerThread), own(scanWith, f, stop) {}

    bool CanClaim() const { return claimed < released + slots.size() && claimed <= lastPiece; }

    // Takes the next piece for scanning: its slot.
    Slot& Claim() {
        Slot& slot = slots[claimed % slots.size()];
        slot.number = claimed++;
        slot.done = false;
        return slot;
    }

    void Scan(Scanner& with, Slot& slot) {
        const std::uint64_t begin = slot.number * plan.pieceBytes;
        scan(with, begin, begin + plan.pieceBytes, slot.piece);
    }

    void Scanned(Slot& slot) {
        slot.done = true;
        if (slot.piece.end) lastPiece = std::min(lastPiece, slot.number);
    }

    OffsetReader& file;
    const PiecePlan plan;
    const ScanFunction scan;
    std::vector<Slot> slots;
    std::atomic<bool> stop{false};  // the pass is done: the scans in hand end at once
    Scanner own;                    // the pass's

    std::uint64_t claimed = 0;   // the pieces before it have been taken for scanning
    std::uint64_t released = 0;  // the pieces before it the pass is done with
    std::uint64_t lastPiece = std::numeric_limits<std::uint64_t>::max();
#if KOLVANE_PIECE_HELPERS
    std::mutex mutex;
    std::condition_variable scanned, freed;
    bool stopping = false;
    std::vector<std::thread> helpers;

    void Help() {
        const BotFilePtr buffers = BotFileFromText({});
        Scanner with(*buffers, file, stop);
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            freed.wait(lock, [&] { return stopping || CanClaim(); });
            if (stopping) return;
            Slot& slot = Claim();
            lock.unlock();
            Scan(with, slot);
            lock.lock();
            Scanned(slot);
            scanned.notify_one();
        }
    }
#endif
};

PieceWaitLines::PieceWaitLines(OffsetReader& file, PiecePlan plan, ScanFunction scan, BotFile& scanWith)
    : shared_(std::make_unique<Shared>(file, plan, scan, scanWith)) {
#if KOLVANE_PIECE_HELPERS
    for (unsigned i = 0; i < plan.helpers; ++i) {
        try {
            shared_->helpers.emplace_back([s = shared_.get()] { s->Help(); });
        } catch (const std::system_error&) {
            break;  // the pass scans whatever no helper takes
        }
    }
#endif
}

PieceWaitLines::~PieceWaitLines() {
#if KOLVANE_PIECE_HELPERS
    {
        const std::lock_guard<std::mutex> hold(shared_->mutex);
        shared_->stopping = true;
        shared_->stop = true;
    }
    shared_->freed.notify_all();
    for (std::thread& helper : shared_->helpers) helper.join();
#endif
}

void PieceWaitLines::End() {
    atEnd_ = true;
    error_ = piece_->error;
}

void PieceWaitLines::NextPiece() {
    if (piece_ && piece_->end) return End();
    Shared& s = *shared_;
#if KOLVANE_PIECE_HELPERS
    std::unique_lock<std::mutex> lock(s.mutex);
#endif
    if (piece_) {
        ++s.released;
#if KOLVANE_PIECE_HELPERS
        s.freed.notify_one();
#endif
    }
    const std::uint64_t number = s.released;
    Slot& next = s.slots[number % s.slots.size()];
    // The piece wanted has been taken for scanning, or is the next to be, as pieces are
    // taken in order and it is not after the file's last.
    while (!(next.done && next.number == number)) {
        if (s.CanClaim()) {
            Slot& slot = s.Claim();
#if KOLVANE_PIECE_HELPERS
            lock.unlock();
#endif
            s.Scan(s.own, slot);
#if KOLVANE_PIECE_HELPERS
            lock.lock();
#endif
            s.Scanned(slot);
            continue;
        }
#if KOLVANE_PIECE_HELPERS
        s.scanned.wait(lock);
#endif
    }
    piece_ = &next.piece;
    next_ = piece_->waitLines.data();
    last_ = next_ + piece_->waitLines.size();
    lastEndsFile_ = piece_->lastEndsFile;
    lastMetError_ = piece_->lastMetError;
}

}  // namespace read_pass
}  // namespace mdlBot
