// Makes room on the heap, in one step, for a model about to be read.
//
// Reading a large library allocates about a million small point arrays, and
// in a fresh process each new page of heap costs a page fault on its first
// touch; on a virtual machine those faults were most of the load time. While
// a THeapReserve lives, the heap grows by the expected bytes at once, backed
// by huge pages where the system offers them and with its pages faulted in
// by one call, and freeing does not hand that room back. Nothing changes for
// the allocations themselves: they are ordinary malloc blocks.
#pragma once

#include <cstddef>

class THeapReserve {
public:
    explicit THeapReserve(std::size_t bytes);
    ~THeapReserve();
    THeapReserve(const THeapReserve&) = delete;
    THeapReserve& operator=(const THeapReserve&) = delete;

private:
    bool Active = false;
};
