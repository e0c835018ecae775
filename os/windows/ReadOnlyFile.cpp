#include "seam/ReadOnlyFile.h"

#include "os/windows/FileHandle.h"
#include "os/windows/WideText.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// What every writer leaves behind, also one on a file server's own disk, whom the share's sharing
// rules do not stop: a write sets the last-write and change times, and a coarse clock still shows
// a change of size.
struct FileStatus {
    LONGLONG size = 0;
    LONGLONG lastWrite = 0;
    LONGLONG changed = 0;

    bool operator==(const FileStatus&) const = default;
};

bool TakeStatus(HANDLE handle, FileStatus& status) {
    FILE_BASIC_INFO times{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times) ||
        !GetFileSizeEx(handle, &size))
        return false;
    status = {size.QuadPart, times.LastWriteTime.QuadPart, times.ChangeTime.QuadPart};
    return true;
}

// Wine leaves reading ahead to Linux, whose window for a file read through a handle is 128 KiB,
// so on a file not in the page cache the reader waits on the device for every block and the
// device idles while the block is digested. The device is asked for the bytes this far ahead of
// every read, through a view of the file that is never touched: prefetching a view's range is an
// madvise(WILLNEED) under Wine (and a read into the cache on Windows), which Linux cuts at one
// read-ahead window, 256 KiB at least; so the steps are that large.
constexpr std::uint64_t ReadAheadDistance = std::uint64_t{32} << 20;
constexpr std::uint64_t ReadAheadStep = std::uint64_t{256} << 10;
constexpr std::size_t StepsAtOnce = 32;

// WIN32_MEMORY_RANGE_ENTRY, which the headers show only to programs that need Windows 8.
struct PrefetchRange {
    void* address;
    SIZE_T size;
};
using PrefetchCall = BOOL(WINAPI*)(HANDLE, ULONG_PTR, PrefetchRange*, ULONG);

// From Windows 8 on; before it, nothing is asked ahead.
PrefetchCall Prefetch() {
    static const PrefetchCall call = reinterpret_cast<PrefetchCall>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "PrefetchVirtualMemory")));
    return call;
}

struct ViewUnmap {
    void operator()(const void* view) const { UnmapViewOfFile(view); }
};

} // namespace

struct ReadOnlyFile::State {
    FileHandle handle;
    FileStatus opened; // taken before the first read
    // ReadAt's second handle, onto the same file with the same sharing; none when the system
    // would not open one, and then both readers give their offsets with each read.
    FileHandle second;
    std::uint64_t positions[Readers] = {}; // where each handle's file pointer stands
    std::uint64_t readPosition = 0;        // Read's

    // A view of the whole file, made at the first read, for asking ahead; none for an empty file,
    // or where the system would not make one.
    std::once_flag viewMade;
    FileHandle mapping;
    std::unique_ptr<const unsigned char, ViewUnmap> view;
    std::atomic<std::uint64_t> askedTo = 0; // the device has been asked for the bytes before this

    // Asks for the bytes from the read's offset to ReadAheadDistance beyond its end, less what was
    // asked for before. Both readers of ReadAt may ask; each step is asked for once.
    void AskAhead(std::uint64_t offset, std::uint64_t end) {
        std::call_once(viewMade, [this] {
            if (!Prefetch() || opened.size <= 0)
                return;
            mapping.Reset(CreateFileMappingW(handle.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
            if (mapping.IsOpen())
                view.reset(static_cast<const unsigned char*>(
                    MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0)));
        });
        if (!view)
            return;
        const std::uint64_t until =
            std::min(end + ReadAheadDistance, static_cast<std::uint64_t>(opened.size));
        std::uint64_t from = askedTo.load(std::memory_order_relaxed);
        while (std::max(from, offset) < until) {
            const std::uint64_t start = std::max(from, offset);
            const std::uint64_t stop = std::min(until, start + ReadAheadStep * StepsAtOnce);
            if (!askedTo.compare_exchange_weak(from, stop))
                continue;
            PrefetchRange steps[StepsAtOnce];
            ULONG_PTR count = 0;
            for (std::uint64_t at = start; at < stop; at += ReadAheadStep)
                steps[count++] = {const_cast<unsigned char*>(view.get()) + at,
                                  static_cast<SIZE_T>(std::min(ReadAheadStep, stop - at))};
            Prefetch()(GetCurrentProcess(), count, steps, 0);
            from = stop;
        }
    }
};

ReadOnlyFile::ReadOnlyFile() : state_(std::make_unique<State>()) {}

ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const std::string& path) {
    const std::wstring name = FilePathAsNamed(path);
    if (name.empty())
        return false;
    // Sharing reads only: a file someone holds open for writing cannot be opened, and nobody can
    // open it for writing while we read, so what we read is the file's content.
    state_->handle.Reset(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!state_->handle.IsOpen() || !IsFileOnDisk(state_->handle.Get()) ||
        !TakeStatus(state_->handle.Get(), state_->opened))
        return false;
    state_->second.Reset(
        ReOpenFile(state_->handle.Get(), GENERIC_READ, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN));
    return true;
}

namespace {

// A read given its offset fails with ERROR_HANDLE_EOF at or beyond the end: that is the end, not a
// failure.
std::size_t ReadThrough(HANDLE handle, unsigned char* into, std::size_t size, OVERLAPPED* at) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD got = 0;
    if (ReadFile(handle, into, wanted, &got, at))
        return got;
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : ReadOnlyFile::Failed;
}

} // namespace

std::size_t ReadOnlyFile::Read(unsigned char* into, std::size_t size) {
    state_->AskAhead(state_->readPosition, state_->readPosition + size);
    const std::size_t got = ReadThrough(state_->handle.Get(), into, size, nullptr);
    if (got != Failed)
        state_->readPosition += got;
    return got;
}

// Each reader reads through a handle of its own and moves its file pointer only when a read does
// not follow its last: reads of one handle may be taken in turn, and a read given its offset costs
// a round trip to the server under Wine.
std::size_t ReadOnlyFile::ReadAt(unsigned char* into, std::size_t size, std::uint64_t offset,
                                 int reader) {
    state_->AskAhead(offset, offset + size);
    if (!state_->second.IsOpen()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        return ReadThrough(state_->handle.Get(), into, size, &at);
    }
    const HANDLE handle = reader == 0 ? state_->handle.Get() : state_->second.Get();
    std::uint64_t& position = state_->positions[reader];
    if (position != offset) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(handle, to, nullptr, FILE_BEGIN))
            return Failed;
        position = offset;
    }
    const std::size_t got = ReadThrough(handle, into, size, nullptr);
    if (got == Failed) {
        // Where the file pointer stands after a failed read is not known.
        position = UINT64_MAX;
        return Failed;
    }
    position += got;
    return got;
}

// The share mode keeps this machine's writers out while the file is open; the status shows those
// that write a shared file on the server's side.
bool ReadOnlyFile::Intact() {
    FileStatus now;
    return TakeStatus(state_->handle.Get(), now) && now == state_->opened;
}
