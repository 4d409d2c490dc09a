// Whether the tests run under wine, as the host's tools seen through its
// drive Z: tell (no Windows has them).
#pragma once

#include "quorva/platform/system_calls.h"

namespace quorva::testing {

inline bool UnderWine() {
#ifdef _WIN32
    return platform::Os().getAttributes("Z:\\bin\\ln") != platform::INVALID_ATTRIBUTES;
#else
    return false;
#endif
}

}  // namespace quorva::testing
