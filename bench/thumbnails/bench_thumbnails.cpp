// A folder of thumbnails as Explorer makes them: one process, kolvane-shell.dll loaded once,
// and for each bot file a stream on it, a new thumbnail provider, Initialize and
// GetThumbnail(256), the bitmap deleted. Against it the floor: the same loop that opens and
// reads each stream and makes a 256 x 256 DIB section without drawing, and that loop again
// with every pixel of the bitmap written once. Prints the times, the ratios and what the
// process holds (handles, GDI and USER objects, heap, committed memory) after the first
// hundred files and after the last; checks no target itself.
//
//   bench_thumbnails.exe DLL [FILES] [ROUNDS]
//
// Makes FILES bot files (default 1000) of a few hundred bytes, each another name and
// colours, in a folder of its own under %TEMP%, reads them once so that the system has them
// cached, then times ROUNDS rounds (default 5) of each loop over all the files, the loops in
// turn, and prints the medians. The folder is removed at the end.
#include <windows.h>

#include <shlwapi.h>
#include <thumbcache.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "shellext/class_ids.h"
#include "timing.h"
#include "win32/dib_section.h"

namespace {

constexpr UINT kThumbnailSize = 256;

using bench::Median;
using bench::Now;

// What the process holds at one moment.
struct Holdings {
    DWORD handles = 0;         // open kernel handles
    DWORD gdiObjects = 0;      // 0 where the system does not count them (Wine)
    DWORD userObjects = 0;
    SIZE_T heapCommitted = 0;  // over all the process's heaps
    SIZE_T heapInUse = 0;      // the blocks allocated in them
    SIZE_T committed = 0;      // committed memory of the process's own (not its programs' images)
};

// Walks every heap of the process: the committed bytes of its regions and the bytes of its
// allocated blocks.
void AddHeaps(Holdings& h) {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_REGION) h.heapCommitted += entry.Region.dwCommittedSize;
            else if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) h.heapInUse += entry.cbData;
        }
        HeapUnlock(heap);
    }
}

// Wine answers GetProcessHandleCount with 0: the handles are then counted one by one, as
// the values a handle can take that name an open one.
DWORD HandleCount() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

// The committed memory of the process, its programs' images left out: what a leaked
// bitmap (256 KiB of pixels) or a growing heap would add to.
SIZE_T CommittedBytes() {
    SIZE_T bytes = 0;
    MEMORY_BASIC_INFORMATION m{};
    for (const char* p = nullptr; VirtualQuery(p, &m, sizeof m) == sizeof m;
         p = static_cast<const char*>(m.BaseAddress) + m.RegionSize) {
        if (m.State == MEM_COMMIT && m.Type != MEM_IMAGE) bytes += m.RegionSize;
    }
    return bytes;
}

Holdings Take() {
    Holdings h;
    h.handles = HandleCount();
    h.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    h.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    AddHeaps(h);
    h.committed = CommittedBytes();
    return h;
}

void PrintHoldings(const char* when, const Holdings& h) {
    std::printf("  %-26s handles %5lu  GDI %5lu  USER %4lu  heap committed %8.1f KiB, in use %8.1f KiB"
                "  committed %8.1f KiB\n",
                when, h.handles, h.gdiObjects, h.userObjects, h.heapCommitted / 1024.0,
                h.heapInUse / 1024.0, h.committed / 1024.0);
}

void PrintGrowth(const Holdings& a, const Holdings& b) {
    std::printf("  %-26s handles %+5ld  GDI %+5ld  USER %+4ld  heap committed %+8.1f KiB, in use %+8.1f KiB"
                "  committed %+8.1f KiB\n",
                "growth", long(b.handles) - long(a.handles), long(b.gdiObjects) - long(a.gdiObjects),
                long(b.userObjects) - long(a.userObjects),
                (double(b.heapCommitted) - double(a.heapCommitted)) / 1024.0,
                (double(b.heapInUse) - double(a.heapInUse)) / 1024.0,
                (double(b.committed) - double(a.committed)) / 1024.0);
}

// The bot file number i: a name of its own, the colours going round the table (random and
// "not used" among them), a skill, a skin and a QW skin, between comment lines.
std::string BotText(int i) {
    std::string text = "// bot " + std::to_string(i) + ", made for the thumbnail benchmark\r\n";
    auto value = [&](int v) { text += "wait;impulse " + std::to_string(v) + "\r\n"; };
    text += "wait;name=\r\n";
    const std::string name = "Bot" + std::to_string(i);
    for (char c : name) value(static_cast<unsigned char>(c));
    text += "wait;impulse_0\r\n";
    const char* const colours[] = {"wait;shirt=", "wait;pants=", "wait;teamshirt=", "wait;teampants="};
    for (int k = 0; k < 4; ++k) {
        text += colours[k];
        text += "\r\n";
        const int colour = (i + 5 * k) % 16;
        if (colour == 14) text += "wait;rand\r\n";
        else value(colour);
    }
    text += "// skill and skin\r\nwait;skill=\r\n";
    value(i % 201);
    text += "wait;skin=\r\n";
    value(i % 5);
    text += "wait;qwskin=\r\n";
    for (char c : std::string("base")) value(static_cast<unsigned char>(c));
    text += "wait;impulse_0\r\nwait;addbot\r\n";
    return text;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return CloseHandle(f) && ok;
}

// A stream on the file as Explorer opens one: read-only, others may read too.
IStream* OpenStream(const std::wstring& path) {
    IStream* stream = nullptr;
    if (FAILED(SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE,
                                      FILE_ATTRIBUTE_NORMAL, FALSE, nullptr, &stream)))
        return nullptr;
    return stream;
}

// One thumbnail as Explorer asks for it; false when any step fails.
bool Thumbnail(IClassFactory* factory, const std::wstring& path) {
    IStream* stream = OpenStream(path);
    if (!stream) return false;
    IInitializeWithStream* init = nullptr;
    bool ok = SUCCEEDED(factory->CreateInstance(nullptr, __uuidof(IInitializeWithStream),
                                                reinterpret_cast<void**>(&init))) &&
              SUCCEEDED(init->Initialize(stream, STGM_READ));
    stream->Release();
    IThumbnailProvider* provider = nullptr;
    if (ok)
        ok = SUCCEEDED(init->QueryInterface(__uuidof(IThumbnailProvider),
                                            reinterpret_cast<void**>(&provider)));
    if (init) init->Release();
    if (ok) {
        HBITMAP bitmap = nullptr;
        WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
        ok = provider->GetThumbnail(kThumbnailSize, &bitmap, &alpha) == S_OK && bitmap;
        // A bitmap that cannot be deleted is not one of the caller's own.
        if (bitmap && !DeleteObject(bitmap)) ok = false;
    }
    if (provider) provider->Release();
    return ok;
}

// The floor of one thumbnail: the stream opened and read to its end, and a bitmap of the
// thumbnail's size made and deleted, nothing drawn. With write, every pixel of the bitmap is
// written once: what a thumbnail costs at the least, as the system hands out a new bitmap's
// memory page by page as it is first written.
bool Floor(const std::wstring& path, std::vector<char>& buffer, bool write) {
    IStream* stream = OpenStream(path);
    if (!stream) return false;
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(buffer.data(), ULONG(buffer.size()), &got)) && got > 0) {}
    stream->Release();
    // The provider's own kind of bitmap.
    std::uint32_t* pixels = nullptr;
    HBITMAP bitmap = win32::MakeTopDownDib(kThumbnailSize, kThumbnailSize, pixels);
    if (!bitmap) return false;
    if (write) std::fill_n(pixels, kThumbnailSize * kThumbnailSize, 0xFF000000u);
    return DeleteObject(bitmap);
}

int Run(const wchar_t* dllPath, int files, int rounds) {
    HMODULE dll = LoadLibraryW(dllPath);
    if (!dll) {
        std::fprintf(stderr, "bench_thumbnails: cannot load %ls (error %lu)\n", dllPath, GetLastError());
        return 1;
    }
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto getClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")));
    IClassFactory* factory = nullptr;
    if (!getClassObject || FAILED(getClassObject(shellext::kThumbnailProviderClsid,
                                                 __uuidof(IClassFactory),
                                                 reinterpret_cast<void**>(&factory)))) {
        std::fprintf(stderr, "bench_thumbnails: no thumbnail provider in %ls\n", dllPath);
        return 1;
    }

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"kolvane-thumbnails-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<std::wstring> paths;
    SIZE_T bytes = 0;
    int status = 0;
    for (int i = 0; i < files && status == 0; ++i) {
        paths.push_back(folder + L"\\bot" + std::to_wstring(i) + L".bot");
        const std::string text = BotText(i);
        bytes += text.size();
        if (!WriteFileBytes(paths.back(), text)) {
            std::fprintf(stderr, "bench_thumbnails: cannot write %ls\n", paths.back().c_str());
            status = 1;
        }
    }
    if (status == 0)
        std::printf("%d bot files of %.0f bytes on average; thumbnails of %u x %u; %d rounds of each loop, medians\n",
                    files, double(bytes) / files, kThumbnailSize, kThumbnailSize, rounds);

    std::vector<char> buffer(64 * 1024);
    for (const std::wstring& p : paths)
        if (status == 0 && !Floor(p, buffer, false)) status = 1;

    // The three loops in turn, each first, second and last as often as the rounds allow; the
    // first round of thumbnails takes what the process holds after the first hundred files.
    enum Loop { kThumbnails, kFloor, kWritten };
    const char* const names[] = {"the thumbnail", "the floor", "the floor with its pixels"};
    const int early = std::min(100, files);
    Holdings before = Take(), afterEarly, afterAll;
    std::vector<double> times[3];
    for (int round = 0; round < rounds && status == 0; ++round) {
        for (int turn = 0; turn < 3 && status == 0; ++turn) {
            const Loop loop = Loop((round + turn) % 3);
            const bool first = times[kThumbnails].empty();
            double start = Now();
            for (int i = 0; i < files; ++i) {
                const bool ok = loop == kThumbnails ? Thumbnail(factory, paths[i])
                                                    : Floor(paths[i], buffer, loop == kWritten);
                if (!ok) {
                    std::fprintf(stderr, "bench_thumbnails: %s failed on %ls\n", names[loop],
                                 paths[i].c_str());
                    status = 1;
                    break;
                }
                if (loop == kThumbnails && first && i + 1 == early) {
                    // The snapshot's own time is not the loop's.
                    const double paused = Now();
                    afterEarly = Take();
                    start += Now() - paused;
                }
            }
            times[loop].push_back(Now() - start);
            if (loop == kThumbnails && first) afterAll = Take();
        }
    }
    const Holdings atEnd = Take();
    factory->Release();

    for (const std::wstring& p : paths) DeleteFileW(p.c_str());
    RemoveDirectoryW(folder.c_str());
    if (status != 0) return status;

    const double t = Median(times[kThumbnails]), f = Median(times[kFloor]),
                 w = Median(times[kWritten]);
    std::printf("  thumbnails                  %8.1f ms  (%6.1f us a file)\n", t * 1000, t * 1e6 / files);
    std::printf("  floor                       %8.1f ms  (%6.1f us a file)\n", f * 1000, f * 1e6 / files);
    std::printf("  floor, the pixels written   %8.1f ms  (%6.1f us a file)\n", w * 1000, w * 1e6 / files);
    std::printf("  ratio thumbnails/floor      %8.2f\n", t / f);
    std::printf("  ratio thumbnails/written    %8.2f\n", t / w);
    std::printf("what the process holds:\n");
    PrintHoldings("before the first thumbnail", before);
    PrintHoldings(("after " + std::to_string(early) + " thumbnails").c_str(), afterEarly);
    PrintHoldings(("after " + std::to_string(files) + " thumbnails").c_str(), afterAll);
    PrintGrowth(afterEarly, afterAll);
    PrintHoldings(("after all " + std::to_string(files * rounds) + " thumbnails").c_str(), atEnd);
    if (afterEarly.gdiObjects == 0)
        std::printf("  (this system counts no GDI or USER objects: every thumbnail's bitmap is "
                    "deleted as its caller's own, and a leaked one would show in the committed memory)\n");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: bench_thumbnails DLL [FILES] [ROUNDS]\n");
        return 2;
    }
    const int files = argc > 2 ? _wtoi(argv[2]) : 1000;
    const int rounds = argc > 3 ? _wtoi(argv[3]) : 5;
    if (files < 1 || rounds < 1) {
        std::fprintf(stderr, "bench_thumbnails: FILES and ROUNDS take a positive number\n");
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const int status = Run(argv[1], files, rounds);
    CoUninitialize();
    return status;
}
