// Pure arithmetic on the two clocks' epochs and units; no system call.
#include "quorva/platform/posix/file_time_conversion.h"

#include "quorva/platform/calendar.h"

namespace quorva::platform::posix {

PosixTime PosixTimeFromFileTime(const FileTime* fileTime) {
    PosixTime result;
    if (fileTime == nullptr) {
        result.tv_sec = 0;
        result.tv_nsec = UTIME_OMIT;
        return result;
    }
    const uint64_t ticks = FileTimeTicks(*fileTime);
    // The division comes before the signed cast, so the quotient always fits, and a moment before
    // 1970 gives negative seconds.
    const int64_t seconds = static_cast<int64_t>(ticks / FILETIME_TICKS_PER_SECOND) - FILETIME_UNIX_EPOCH_SECONDS;
    result.tv_sec = static_cast<time_t>(seconds);
    // Taken from the unsigned ticks, the remainder is never negative: one tick before 1970 becomes
    // -1 s and 999999900 ns.
    result.tv_nsec = static_cast<long>(ticks % FILETIME_TICKS_PER_SECOND) * 100;
    return result;
}

FileTime FileTimeFromPosixTime(const PosixTime& time) {
    const int64_t since1601 = static_cast<int64_t>(time.tv_sec) + FILETIME_UNIX_EPOCH_SECONDS;
    // Tested while still signed; cast first, a negative count would wrap to a huge one.
    if (since1601 < 0) return FileTime{0, 0};
    // Nanoseconds below a full tick are dropped: 199 becomes 1 tick.
    return FileTimeFromTicks(static_cast<uint64_t>(since1601) * FILETIME_TICKS_PER_SECOND +
                             static_cast<uint64_t>(time.tv_nsec) / 100);
}

}  // namespace quorva::platform::posix
