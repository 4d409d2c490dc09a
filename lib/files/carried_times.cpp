#include "files/carried_times.h"

#include "platform/calendar.h"
#include "platform/system_calls.h"

namespace quorva {

// The seconds of an entry are UTC, and so are the times the platform sets: the
// conversion is direct. A detour through local time would shift a time in the
// hour that repeats when summer time ends, and lose every time before 1970.
namespace {

bool IsKept(int64_t time) { return time != platform::NO_TIME && time != platform::TIME_NOT_READ; }

}  // namespace

CarriedTimes TimesOfEntry(const platform::DirectoryEntry& entry) {
    const int64_t write = entry.writeTime;
    const int64_t creation = IsKept(entry.creationTime) ? entry.creationTime : write;
    const int64_t access = IsKept(entry.accessTime) ? entry.accessTime : write;
    CarriedTimes times;
    times.creation = platform::FileTimeFromUnixSeconds(creation);
    times.access = platform::FileTimeFromUnixSeconds(access);
    times.write = platform::FileTimeFromUnixSeconds(write);
    return times;
}

void ApplyCarriedTimes(const char* path, const CarriedTimes& times) {
    (void)platform::Os().setFileTimes(path, &times.creation, &times.access, &times.write);
}

}  // namespace quorva
