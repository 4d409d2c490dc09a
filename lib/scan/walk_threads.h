/// \file
/// How many threads the fit check's tree walk uses.
#pragma once

namespace quorva {

/// The most threads a walk takes, whatever it is asked for.
constexpr unsigned WALK_THREAD_LIMIT = 64;

/// The thread count for a setting of QUORVA_THREADS (nullptr when unset) on a
/// machine of cores cores: a whole number from 1 to WALK_THREAD_LIMIT as
/// given (larger ones capped), anything else the default, which is a multiple
/// of the cores (at least one core counted), capped.
unsigned WalkThreadsFor(const char* setting, unsigned cores);

/// WalkThreadsFor with this process's QUORVA_THREADS and this machine's cores.
unsigned WalkThreads();

}  // namespace quorva
