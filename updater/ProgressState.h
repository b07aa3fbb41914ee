#pragma once

#include <QtGlobal>

// What the extractor reports while it works.
enum class TProgressKind {
    TotalSize2Process,  // size = sum of the archive's uncompressed sizes, sent before its first entry
    ProgressUpdate,  // size = bytes written since the last report
    EndOfBatch,  // the archive is done and another follows, or the update stopped
    Finishing,  // the last archive is written; its files are being put in place
    Other,
};

// The gauge and the byte counts behind it. The gauge runs from 1 to 10001
// while an archive is extracted, so that position 1 shows as 0 %.
struct TProgressState {
    qint64 TotalBytes = 0;
    qint64 DoneBytes = 0;
    int Position = 0;
    int MaxValue = 100;
};

inline constexpr int GaugeRange = 10001;

void ApplyProgress(TProgressState& state, TProgressKind kind, qint64 size);

// Whole percent shown by a gauge at `position` of 0..`maxValue`.
int GaugePercent(int position, int maxValue);
