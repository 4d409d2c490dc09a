/*
 * Names two ways to read statuses; the end of a ForcedStatusWay restores the automatic choice, not
 * the way before, so guards do not nest.
 */
#include "engine/status_ways.h"

#include "quorva/platform/posix/status_ring.h"

namespace quorva::testing {

std::vector<StatusWay> StatusWays() {
    return {StatusWay{"in batches", platform::posix::STATUS_BATCHED},
            StatusWay{"one by one", platform::posix::STATUS_ONE_BY_ONE}};
}

ForcedStatusWay::ForcedStatusWay(int way) { platform::posix::ForceStatusWay(way); }

ForcedStatusWay::~ForcedStatusWay() { platform::posix::ForceStatusWay(platform::posix::STATUS_AUTOMATIC); }

}  // namespace quorva::testing
