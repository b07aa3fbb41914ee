#include "updater/ProgressState.h"

#include <algorithm>
#include <limits>

namespace {

int PositionFor(qint64 done, qint64 total)
{
    // With nothing to write the gauge is full at once, which also keeps the divisions below from
    // dividing by zero.
    if (total <= 0)
        return GaugeRange;
    if (done >= total)
        return GaugeRange;
    if (done <= 0)
        return 1;
    // done * 10000 fits in 64 bits for any archive below 900 TB; beyond that the
    // ratio is taken in floating point rather than let the product wrap.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10000;
    // With 500 of 1000 bytes done this gives 5000 + 1 = 5001, which GaugePercent shows as 500100 /
    // 10001 = 50.
    if (done <= limit)
        return int(done * 10000 / total) + 1;
    return int(static_cast<long double>(done) * 10000 / static_cast<long double>(total)) + 1;
}

}  // namespace

void ApplyProgress(TProgressState& state, TProgressKind kind, qint64 size)
{
    switch (kind) {
    case TProgressKind::TotalSize2Process:
        state.MaxValue = GaugeRange;
        state.Position = 1;
        state.TotalBytes = size;
        state.DoneBytes = 0;
        break;
    case TProgressKind::ProgressUpdate:
        if (size > 0 && state.DoneBytes > std::numeric_limits<qint64>::max() - size)
            state.DoneBytes = std::numeric_limits<qint64>::max();
        else
            state.DoneBytes += size;
        state.Position = PositionFor(state.DoneBytes, state.TotalBytes);
        break;
    case TProgressKind::EndOfBatch: state.Position = 1; break;
    // Syncing and renaming take a while after the last byte: the gauge stays
    // full instead of showing 0 % as if nothing had been done.
    case TProgressKind::Finishing: state.Position = state.MaxValue; break;
    case TProgressKind::Other: break;
    }
    state.Position = std::clamp(state.Position, 0, state.MaxValue);
}

int GaugePercent(int position, int maxValue)
{
    if (maxValue <= 0)
        return 0;
    return int(qint64(std::clamp(position, 0, maxValue)) * 100 / maxValue);
}
