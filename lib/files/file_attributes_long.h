/// \file
/// Setting a file's attribute word (read-only 1, hidden 2, system 4, the
/// values of platform/os_types.h). On POSIX only the read-only bit takes
/// effect: it is the owner's write permission (setting it clears every write
/// bit, clearing it gives the owner's back).
#pragma once

#include <cstdint>

namespace quorva {

/// True when the platform accepted the attributes, set on the entry the path
/// names itself, never through a link (a POSIX link, which has no mode of its
/// own, gives false and its target stays as it is; on Windows the reparse
/// point gets the word). Paths of any length up to
/// 599 characters (longer ones give false); a long path is handled under its
/// bare name in its directory (false when that cannot be entered), and the
/// working directory is the same again afterwards.
bool SetFileAttributesLong(const char* path, uint32_t attributes);

/// What SetReadOnly found.
enum SetReadOnlyResult {
    READ_ONLY_CHANGED = 0,
    READ_ONLY_ALREADY_SO = 1,
    READ_ONLY_DID_NOT_TAKE = 2,
    READ_ONLY_FILE_NOT_FOUND = 3,
};

/// Sets or clears the read-only bit, keeping the other attributes, and reads
/// the word back to see whether the change took. Paths under LONG_PATH_LENGTH.
int SetReadOnly(const char* path, bool readOnly);

}  // namespace quorva
