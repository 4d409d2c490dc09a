/// \file
/// Copying one file in small chunks through a stack buffer, with its times and
/// attributes on request and an optional size demanded of source and copy.
#pragma once

#include <cstdint>

namespace quorva {

/// Bytes per chunk of CopyFileVerified (a decimal count).
constexpr int VERIFIED_COPY_CHUNK_SIZE = 10000;

/// Copies source to destination (paths under LONG_PATH_LENGTH characters).
/// keepTimes: the copy gets the source's times; keepAttributes: the source's
/// attribute word, and an existing destination's attributes are lifted first so
/// that a read-only destination is replaced (without it, a read-only
/// destination makes the copy fail and stays as it was). expectedSize, when not
/// 0, must be the source's whole size and the copy's.
///
/// 0 copied. 1 the copy failed (a file cannot be opened, read or written) or is
/// not found afterwards with the source's size. 2 the source is not found as a
/// file, or its size or the copy's differs from a non-zero expectedSize; for
/// the source this is found before anything is opened. A failure in reading or
/// writing leaves no partial copy behind, and a copy of the wrong size is
/// removed. Sizes are compared whole, for files of 4 GiB and more too.
int CopyFileVerified(const char* source, const char* destination, unsigned char keepTimes, unsigned char keepAttributes,
                     int64_t expectedSize);
/// As above, expectedSize 0.
int CopyFileVerified(const char* source, const char* destination, unsigned char keepTimes,
                     unsigned char keepAttributes);
int CopyFileVerified(const char* source, const char* destination,
                     unsigned char keepTimes);  ///< keepAttributes 0, expectedSize 0
int CopyFileVerified(const char* source, const char* destination);  ///< keepTimes 0, keepAttributes 0, expectedSize 0

}  // namespace quorva
