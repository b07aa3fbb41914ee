/*
 * Feeds sequences of progress events to ApplyProgress and checks the gauge after each one, then
 * checks the byte counts and the conversion of a position to a percentage. A total event sets the
 * size and resets the count, update events add to that count, and the position follows from the
 * two. Positions run from 1 to 10001, so 1 stands for 0 % and 10001 for 100 %.
 */
#include "updater/ProgressState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TStep {
    TProgressKind Kind;
    qint64 Size;
    int Position;
};

TEST(ApplyProgress, MovesTheGaugeWith64BitCounts)
{
    using K = TProgressKind;
    constexpr qint64 G = 1000LL * 1000 * 1000;
    // An update carries an increment, not a running sum: with a total of 200, a step of 50 gives 1
    // + 10000 * 50 / 200 = 2501, and 150 more gives 10001. One byte out of 5000 * G is less than
    // one gauge step, so the position stays at 1.
    const std::vector<std::pair<const char*, std::vector<TStep>>> cases = {
        {"ordinary archive",
         {{K::TotalSize2Process, 200, 1},
          {K::ProgressUpdate, 50, 2501},
          {K::ProgressUpdate, 150, 10001},
          {K::EndOfBatch, 0, 1}}},
        {"total of 0 jumps to the end", {{K::TotalSize2Process, 0, 1}, {K::ProgressUpdate, 0, 10001}}},
        {"beyond 2^31 bytes",
         {{K::TotalSize2Process, 3 * G, 1},
          {K::ProgressUpdate, 1500 * 1000 * 1000LL, 5001},
          {K::ProgressUpdate, 1500 * 1000 * 1000LL, 10001}}},
        {"beyond 2^32 bytes, small steps",
         {{K::TotalSize2Process, 5000 * G, 1}, {K::ProgressUpdate, 1, 1}, {K::ProgressUpdate, 2500 * G, 5001}}},
        {"more than announced stays at the maximum", {{K::TotalSize2Process, 10, 1}, {K::ProgressUpdate, 25, 10001}}},
        {"a new archive starts over",
         {{K::TotalSize2Process, 10, 1},
          {K::ProgressUpdate, 10, 10001},
          {K::TotalSize2Process, 40, 1},
          {K::ProgressUpdate, 10, 2501}}},
        {"after the last archive it stays full while the files go in",
         {{K::TotalSize2Process, 200, 1}, {K::ProgressUpdate, 200, 10001}, {K::Finishing, 0, 10001}}},
        {"full at the end even when nothing was counted",
         {{K::TotalSize2Process, 200, 1}, {K::ProgressUpdate, 50, 2501}, {K::Finishing, 0, 10001}}},
        {"a failure while they go in takes it back to 0 %",
         {{K::TotalSize2Process, 10, 1}, {K::Finishing, 0, 10001}, {K::EndOfBatch, 0, 1}}},
        {"other kinds change nothing",
         {{K::TotalSize2Process, 10, 1}, {K::ProgressUpdate, 5, 5001}, {K::Other, 99, 5001}}},
    };
    for (const auto& [what, steps] : cases) {
        // One state lasts through a whole case, because each expected position depends on the
        // steps before it.
        TProgressState state;
        for (const TStep& step : steps) {
            ApplyProgress(state, step.Kind, step.Size);
            EXPECT_EQ(state.Position, step.Position) << what;
            EXPECT_EQ(state.MaxValue, GaugeRange) << what;
        }
    }
}

TEST(ApplyProgress, KeepsByteCounts)
{
    TProgressState state;
    ApplyProgress(state, TProgressKind::TotalSize2Process, 5'000'000'000LL);
    ApplyProgress(state, TProgressKind::ProgressUpdate, 3'000'000'000LL);
    ApplyProgress(state, TProgressKind::ProgressUpdate, 1'000'000'000LL);
    EXPECT_EQ(state.TotalBytes, 5'000'000'000LL);
    EXPECT_EQ(state.DoneBytes, 4'000'000'000LL);
    ApplyProgress(state, TProgressKind::TotalSize2Process, 7);
    EXPECT_EQ(state.DoneBytes, 0);
}

TEST(GaugePercent, StartsAtZeroForPositionOne)
{
    EXPECT_EQ(GaugePercent(0, 100), 0);
    EXPECT_EQ(GaugePercent(1, GaugeRange), 0);
    EXPECT_EQ(GaugePercent(5001, GaugeRange), 50);
    EXPECT_EQ(GaugePercent(GaugeRange, GaugeRange), 100);
    // A range of 0 has to give 0 instead of a division by zero.
    EXPECT_EQ(GaugePercent(5, 0), 0);
}

}  // namespace
