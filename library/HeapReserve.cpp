#include "library/HeapReserve.h"

#if defined(__GLIBC__) && defined(__linux__)
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// glibc's default top pad (DEFAULT_TOP_PAD): what the heap keeps beyond a
// request when it grows, restored afterwards.
constexpr std::size_t kDefaultTopPad = 128 * 1024;
// Below this, the faults are too few to matter.
constexpr std::size_t kWorthIt = 16 * 1024 * 1024;
}  // namespace

THeapReserve::THeapReserve(std::size_t bytes)
{
    if (bytes < kWorthIt)
        return;
    char* before = static_cast<char*>(sbrk(0));
    // The next growth of the heap takes `bytes` at once, and a free does not
    // trim the heap below that while the reserve lives.
    if (mallopt(M_TOP_PAD, int(std::min<std::size_t>(bytes, INT32_MAX))) == 0)
        return;
    Active = true;
    // Small blocks (below the mmap threshold) are taken until one no longer
    // fits the heap's free top and makes it grow, by `bytes` at once; then
    // they all go back. How much free top the heap has depends on what ran
    // before (a GUI application leaves none), so one block is not enough.
    constexpr int kMaxBlocks = 1024;  // 60 MB of blocks: more than any free top left untrimmed
    void* blocks[kMaxBlocks];
    int taken = 0;
    while (taken < kMaxBlocks && static_cast<char*>(sbrk(0)) == before) {
        blocks[taken] = std::malloc(60 * 1024);
        if (!blocks[taken])
            break;
        ++taken;
    }
    for (int i = taken - 1; i >= 0; --i)
        std::free(blocks[i]);
    char* after = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1) || after <= before)
        return;  // not a brk heap (e.g. a sanitizer's)
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    char* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(before) + page - 1) & ~(page - 1));
    if (after <= start)
        return;
    const std::size_t length = std::size_t(after - start);
    madvise(start, length, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    madvise(start, length, MADV_POPULATE_WRITE);  // older kernels refuse it: the pages then fault as usual
#endif
}

THeapReserve::~THeapReserve()
{
    if (Active)
        mallopt(M_TOP_PAD, int(kDefaultTopPad));
}

#else

THeapReserve::THeapReserve(std::size_t) {}
THeapReserve::~THeapReserve() {}

#endif
