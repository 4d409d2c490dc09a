/// \file
/// Tests of one path: does a file or a directory exist, how big is a file, when
/// was it last written. Every test searches with the reconnect-and-retry rule
/// and looks only at the first entry the search delivers; a missing file gives
/// false or 0. Patterns may hold the wildcards * and ?.
///
/// Those searches answer callers who only ask: "daten" finds "Daten" and
/// "D*" finds it too, on every file system. A call that acts on the answer
/// (makes a directory, deletes a file, reports a file gone) asks NamesFile
/// or NamesDirectory instead: the name as the file system itself resolves
/// it, with no wildcard and no search, by the file system's own rule of
/// case (Windows and a casefold folder on Linux find "Daten" for "daten",
/// ext4 does not).
#pragma once

#include <cstdint>

#include "quorva/values/date_time.h"

namespace quorva {

/// The first entry found is not a directory. Paths under LONG_PATH_LENGTH.
bool FileExists(const char* pattern);

/// As FileExists, also for paths of LONG_PATH_LENGTH characters or more (up to
/// 599; longer paths are not found). A long path is looked up under its bare
/// name in its directory; the working directory is the same again afterwards.
bool FileExistsLong(const char* path);

/// The first entry found is a directory other than "." and "..". A path that
/// ends in a separator, a drive root among them, is not found.
bool DirectoryExists(const char* path);

/// Whether path, as the file system resolves it (no wildcard, no search, its
/// own rule of case; a link followed), names an entry that is no directory.
/// With the reconnect-and-retry rule. Paths of any length the platform takes.
bool NamesFile(const char* path);

/// The same for a directory. A path that ends in a separator, or in "." or
/// "..", names none, as for DirectoryExists.
bool NamesDirectory(const char* path);

/// The low 32 bits of the size of the first entry found; 0 when none.
uint32_t FileSize(const char* pattern);

/// The last-write time of the first entry found; 0 when none.
TimeValue FileWriteTime(const char* pattern);

}  // namespace quorva
