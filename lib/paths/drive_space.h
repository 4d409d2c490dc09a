/// \file
/// Free space of a drive.
#pragma once

namespace quorva {

/// The bytes available to the caller on a drive (letter in either case), on
/// the volume at its root ("S:\", whatever folder is the drive's working
/// directory), after reconnecting it if it is a remembered network drive. False, and 0 bytes,
/// when the drive cannot be queried (no such drive, not ready).
bool QueryDriveFreeBytes(char letter, double* freeBytes);

/// The same as a plain value: 0 when the drive cannot be queried.
double GetDriveFreeBytes(char letter);

/// The bytes of one megabyte in the figures the tool reports (2^20).
constexpr double BYTES_PER_MEGABYTE = 1048576.0;

}  // namespace quorva
