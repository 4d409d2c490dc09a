/// \file
/// Copying one file in small chunks through a stack buffer, with its times and
/// attributes on request and an optional size demanded of source and copy.
#pragma once

#include <cstdint>

namespace quorva {

/// The chunk size of CopyFileVerified's reference form (a decimal count).
constexpr int VERIFIED_COPY_CHUNK_SIZE = 10000;

/// Copies source to destination (paths under LONG_PATH_LENGTH characters),
/// by the tree engine's one-file copy as CopyFileKeepTimes does: the source
/// opened as named (a link followed) and checked to be the regular file that
/// was looked at, the copy named only when whole (an older destination stays
/// whole until then, and a copy that needs the room of both fails with 1 and
/// leaves it whole), a destination link replaced as a name, a pipe, socket or
/// device on either side refused with 1 and never changed or removed. Where
/// the directory takes no new entry but the older file may be written, the
/// copy is written into it where it stands: a failure then loses its older
/// content.
///
/// keepTimes: the copy gets the source's times. keepAttributes: the source's
/// attribute word (POSIX: its permission bits less the umask, never wider),
/// and a read-only destination is replaced. Without it, a read-only
/// destination makes the copy fail and stays as it was, and a replaced file
/// keeps what it had: its attribute word, and on POSIX its owner, group and
/// mode where the caller may give them (set-ID bits dropped); a new copy gets
/// the source's permission bits less the umask, with the owner's write
/// permission. expectedSize, when not 0, must be the source's whole size and
/// the copy's.
///
/// 0 copied. 1 the copy failed (a file cannot be opened, read or written) or is
/// not found afterwards with the source's size. 2 the source is not found as a
/// file, or its size or the copy's differs from a non-zero expectedSize; for
/// the source this is found before anything is opened for writing. A failure
/// leaves no partial copy behind, and a copy of the wrong size is removed.
/// Sizes are compared whole, for files of 4 GiB and more too.
int CopyFileVerified(const char* source, const char* destination, unsigned char keepTimes, unsigned char keepAttributes,
                     int64_t expectedSize);
/// As above, expectedSize 0.
int CopyFileVerified(const char* source, const char* destination, unsigned char keepTimes,
                     unsigned char keepAttributes);
int CopyFileVerified(const char* source, const char* destination,
                     unsigned char keepTimes);  ///< keepAttributes 0, expectedSize 0
int CopyFileVerified(const char* source, const char* destination);  ///< keepTimes 0, keepAttributes 0, expectedSize 0

}  // namespace quorva
