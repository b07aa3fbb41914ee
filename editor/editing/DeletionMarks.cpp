#include "editor/editing/DeletionMarks.h"

#include "library/SymbolCommands.h"

#include <algorithm>
#include <cstddef>

bool TDeletionMarks::IsMarked(int32_t index) const
{
    return std::find(Indices.begin(), Indices.end(), index) != Indices.end();
}

void TDeletionMarks::Toggle(int32_t index)
{
    ToggleDeletionMark(Indices, index);
}

std::vector<int32_t> TDeletionMarks::Unmarked(int32_t count) const
{
    // One pass over the marks, one over the symbols: a library of thousands
    // with many marks is not searched once per symbol.
    std::vector<bool> marked(std::size_t(std::max(count, 0)), false);
    for (int32_t d : Indices)
        if (d >= 0 && d < count)
            marked[std::size_t(d)] = true;
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < count; ++i)
        if (!marked[std::size_t(i)])
            indices.push_back(i);
    return indices;
}
