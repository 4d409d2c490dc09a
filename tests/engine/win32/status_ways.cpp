#include "engine/status_ways.h"

namespace quorva::testing {

// The directory fetch brings sizes and kinds with the names: there is no
// second way to force.
std::vector<StatusWay> StatusWays() { return {StatusWay{"directory fetch", 0}}; }

ForcedStatusWay::ForcedStatusWay(int) {}

ForcedStatusWay::~ForcedStatusWay() {}

}  // namespace quorva::testing
