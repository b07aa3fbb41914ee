// The symbols marked as deleted: indices into the library, each once, in
// the order they were marked. A save leaves the marked symbols out; the
// exports and the catalogue take the unmarked ones.
#pragma once

#include <cstdint>
#include <vector>

struct TDeletionMarks {
    // The marked indices in marking order (the history restores them so).
    std::vector<int32_t> Indices;

    bool Empty() const { return Indices.empty(); }
    void Clear() { Indices.clear(); }
    bool IsMarked(int32_t index) const;
    // Marks `index`, or removes its mark; the other marks keep their order.
    void Toggle(int32_t index);
    // The indices 0 .. count-1 that carry no mark, ascending. Marks out of
    // range are ignored.
    std::vector<int32_t> Unmarked(int32_t count) const;
};
