/// \file
/// How many threads the fit check's tree walk uses.
#pragma once

namespace quorva {

/// The most threads a walk takes, whatever it is asked for.
constexpr unsigned WALK_THREAD_LIMIT = 64;

/// The thread count QUORVA_THREADS sets (setting nullptr when unset): a whole
/// number from 1 to WALK_THREAD_LIMIT as given (larger ones capped); 0 for
/// anything else, which leaves the count to the walk.
unsigned WalkThreadsSetBy(const char* setting);

/// The most threads a walk takes for a setting of QUORVA_THREADS on a
/// machine of cores cores: what the setting sets (WalkThreadsSetBy), or else
/// the default, a multiple of the cores (at least one core counted), capped.
/// With the default the walk starts no more of them than the drive's
/// latency asks for (ReadPace).
unsigned WalkThreadsFor(const char* setting, unsigned cores);

/// WalkThreadsSetBy with this process's QUORVA_THREADS.
unsigned WalkThreadsSet();
/// WalkThreadsFor with this process's QUORVA_THREADS and this machine's cores.
unsigned WalkThreads();
/// This machine's cores, at least 1.
unsigned WalkCores();

}  // namespace quorva
