#include "quorva/files/carried_times.h"

#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

bool IsKept(const platform::FileTime& time) { return time.lowDateTime != 0 || time.highDateTime != 0; }

}  // namespace

// The times go over as the platform reports them, in UTC and at its full
// precision. A detour through local time in whole seconds would shift a time
// in the hour that repeats when summer time ends, lose every time before 1970
// and cut off the fraction of a second.
CarriedTimes TimesOfRecord(const platform::FindRecord& record) {
    CarriedTimes times;
    times.write = record.writeTime;
    times.creation = IsKept(record.creationTime) ? record.creationTime : record.writeTime;
    times.access = IsKept(record.accessTime) ? record.accessTime : record.writeTime;
    return times;
}

uint64_t SizeOfRecord(const platform::FindRecord& record) {
    return (static_cast<uint64_t>(record.sizeHigh) << 32) | record.sizeLow;
}

void ApplyCarriedTimes(const char* path, const CarriedTimes& times) {
    (void)platform::Os().setFileTimes(path, &times.creation, &times.access, &times.write);
}

}  // namespace quorva
