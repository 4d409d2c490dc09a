// Status reads of many names below one open directory, handed to the kernel
// together: on Linux one io_uring ring per thread, in batches of as many as
// the caller keeps in flight (at most the ring's size), each a statx that
// does not follow links and asks only for kind, permission bits and size. Where the kernel lacks the ring or refuses it
// (old kernels, seccomp, containers, a disabled sysctl) the names are read
// one by one with fstatat; the answers are the same either way.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace quorva::platform::posix {

// One name's answer: error 0 and mode and size, or the errno of the read.
struct NameStatus {
    int error;
    uint32_t mode;
    uint64_t size;
};

// The most reads one ring keeps in flight.
constexpr size_t STATUS_RING_DEPTH = 256;

// Reads the status of count names below directory into statuses (one each,
// in order), without following links. inFlight: the most reads handed to
// the kernel at once (capped at STATUS_RING_DEPTH); 1 reads one by one, 0
// takes DEFAULT_STATUS_IN_FLIGHT (and so does 1 while a test forces
// STATUS_BATCHED).
constexpr size_t DEFAULT_STATUS_IN_FLIGHT = 64;

// The directory's own identity, read in the same submission as its names'
// status where a ring takes them (one call fewer per directory); read is
// false where it was not, and the caller asks for it on its own.
struct DirectoryNumbers {
    bool read = false;
    uint64_t device = 0;
    uint64_t identity = 0;
};

// self, where not null, asks for the directory's own numbers along with
// the names' status.
void StatusOfNames(int directory, const char* const* names, size_t count, NameStatus* statuses, size_t inFlight = 0,
                   DirectoryNumbers* self = nullptr);

// Which way StatusOfNames takes: chosen once at the first call by a probe
// (STATUS_AUTOMATIC), or forced for a test (STATUS_BATCHED falls back too
// where the kernel has no ring).
constexpr int STATUS_AUTOMATIC = 0;
constexpr int STATUS_BATCHED = 1;
constexpr int STATUS_ONE_BY_ONE = 2;
void ForceStatusWay(int way);

// True when the calling thread's reads go through a ring.
bool StatusBatchesInUse();

}  // namespace quorva::platform::posix
