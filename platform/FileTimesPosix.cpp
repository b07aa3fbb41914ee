/*
 * Splits a millisecond time into the seconds and nanoseconds that futimens takes.
 */
#include "platform/FileTimes.h"

#include <sys/stat.h>
#include <time.h>

bool SetFileModificationTime(int fd, const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long(ms % 1000) * 1000000L;
    // Before 1970 the remainder is negative: borrow a second.
    if (times[1].tv_nsec < 0) {
        // For -1 ms, 0 s and -1000000 ns become -1 s and 999000000 ns.
        times[1].tv_sec -= 1;
        times[1].tv_nsec += 1000000000L;
    }
    return ::futimens(fd, times) == 0;
}
