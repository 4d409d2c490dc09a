/// \file
/// Finding and opening with the reconnect-and-retry rule: when the first
/// attempt fails, the path's drive letter is reconnected once (if it names a
/// remembered network drive) and the same attempt is made exactly once more
/// with the unchanged path; that second outcome is final.
#pragma once

#include <cstdio>

#include "quorva/platform/os_types.h"

namespace quorva {

/// The first entry matching pattern, with the search already ended. A plain
/// search: no reconnect. False when nothing matches.
bool FindEntry(const char* pattern, platform::DirectoryEntry* entry);

/// FindEntry with the reconnect-and-retry rule.
bool FindEntryReconnect(const char* pattern, platform::DirectoryEntry* entry);

/// The platform's find record of the first entry matching path (times to the
/// platform's full precision, whole size). A plain lookup: no reconnect. An
/// entry whose name the caller's text cannot carry is left out (false, and
/// counted in UnnameableEntries, paths/unnameable_entries.h).
bool FindRecordOf(const char* path, platform::FindRecord* record);

/// FindRecordOf with the reconnect-and-retry rule.
bool FindRecordReconnect(const char* path, platform::FindRecord* record);

/// The entry's times, read now if the search left them unread (directories on
/// POSIX). pattern is the text the entry was found with.
void CompleteEntryTimes(const char* pattern, platform::DirectoryEntry* entry);

/// A stream with the reconnect-and-retry rule, or null: a byte stream ("rb",
/// "wb", "ab") or a text stream ("r", "a"; line ends translated on Windows).
std::FILE* OpenFileReconnect(const char* path, const char* mode);

}  // namespace quorva
