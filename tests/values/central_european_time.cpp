#include "central_european_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "quorva/values/date_time.h"

namespace quorva::testing {

namespace {

int LocalHour(TimeValue time) {
    DateTime value;
    DateTimeFromTimeT(&value, time);
    return value.timePart.hour;
}

bool HasSeasons() {
    return LocalHour(0) == 1  // 1970-01-01 00:00 UTC
           && LocalHour(1213963200) == 14;  // 2008-06-20 12:00 UTC
}

bool HasEuropeanSwitchDays() {
    return LocalHour(1206838799) == 1  // 2008-03-30 00:59:59 UTC, still winter
           && LocalHour(1206838800) == 3  // 2008-03-30 01:00 UTC, summer
           && LocalHour(1206014400) == 13  // 2008-03-20 12:00 UTC, US summer already
           && LocalHour(1193533199) == 2  // 2007-10-28 00:59:59 UTC, still summer
           && LocalHour(1193533200) == 2  // 2007-10-28 01:00 UTC, winter
           && LocalHour(1193918400) == 13;  // 2007-11-02 12:00 UTC, US summer still
}

ZoneSupport Select(const char* setting) {
    // putenv keeps the pointer: the settings are literals.
    putenv(const_cast<char*>(setting));
    tzset();
    if (!HasSeasons()) return ZoneSupport::NONE;
    return HasEuropeanSwitchDays() ? ZoneSupport::FULL : ZoneSupport::SEASONS_ONLY;
}

ZoneSupport Choose() {
    const bool zoneGivenFromOutside = std::getenv("TZ") != nullptr;
    if (Select("TZ=Europe/Berlin") == ZoneSupport::FULL) return ZoneSupport::FULL;
    // A Windows runtime cannot read a zone name in TZ; without TZ it follows
    // the system's zone, which wine takes from the TZ of the host. The
    // runtime under wine loses daylight saving for later TZ settings once TZ
    // was cleared, so this is tried only when it can help.
    if (zoneGivenFromOutside && Select("TZ=") == ZoneSupport::FULL) return ZoneSupport::FULL;
    static constexpr const char* FALLBACKS[] = {"TZ=CET-1CEST,M3.5.0,M10.5.0/3", "TZ=CET-1CEST"};
    ZoneSupport best = ZoneSupport::NONE;
    const char* bestSetting = nullptr;
    for (const char* setting : FALLBACKS) {
        const ZoneSupport support = Select(setting);
        if (support == ZoneSupport::FULL) return support;
        if (support == ZoneSupport::SEASONS_ONLY && best == ZoneSupport::NONE) {
            best = support;
            bestSetting = setting;
        }
    }
    if (bestSetting != nullptr) Select(bestSetting);
    return best;
}

// The zone is chosen before the first test runs: the Windows runtime fixes
// part of its zone state at its first local-time conversion.
class ZoneEnvironment : public ::testing::Environment {
public:
    void SetUp() override { UseCentralEuropeanTime(); }
};

::testing::Environment* const ZONE_ENVIRONMENT = ::testing::AddGlobalTestEnvironment(new ZoneEnvironment);

}  // namespace

ZoneSupport UseCentralEuropeanTime() {
    static const ZoneSupport support = Choose();
    return support;
}

const char* ZoneSupportName(ZoneSupport support) {
    switch (support) {
    case ZoneSupport::FULL: return "European rules";
    case ZoneSupport::SEASONS_ONLY: return "CET/CEST without the European switch days";
    case ZoneSupport::NONE: break;
    }
    return "no Central European time";
}

}  // namespace quorva::testing
