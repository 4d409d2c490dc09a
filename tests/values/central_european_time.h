// Puts the test process into Central European time (CET/CEST), the zone the
// date-time cases are written for.
//
// POSIX C libraries take the zone name from TZ. The Windows C runtime reads TZ
// in its own short form (which only knows the US daylight-saving dates), and
// without TZ follows the system's zone; under wine that is the host zone of
// the wine process (start the suite with TZ=Europe/Berlin in the host
// environment to get the real European rules there).
#pragma once

namespace quorva::testing {

enum class ZoneSupport {
    NONE,  // no zone with +1 in winter and +2 in summer could be set
    SEASONS_ONLY,  // +1 in winter and +2 in summer, but not on the European switch days
    FULL,  // the European rules, switch days included
};

// Idempotent: the first call chooses, later calls give the same answer.
ZoneSupport UseCentralEuropeanTime();

const char* ZoneSupportName(ZoneSupport support);

}  // namespace quorva::testing
