/// \file
/// The sorted table of the subdirectories of one directory.
#pragma once

namespace quorva {

/// Writes the names of the subdirectories of dir ("." and ".." excepted) to
/// subdirectoryNames from index 0, and whether each is a directory link to
/// subdirectoryLinks. Order: ascending by the name with a to z upper-cased
/// (nothing else), compared byte by byte as unsigned characters; equal keys
/// keep the order found. The search is "%s\\*.%s" of dir and "*" (an empty dir
/// searches the root of the current drive), made once more after a reconnect
/// of the drive when it finds nothing. At most TABLE_CAPACITY names; further
/// ones, and names longer than TABLE_NAME_SIZE - 1 (or holding a separator),
/// are left out and set tableOverflow; names no text can name (a separator,
/// a name the code page cannot carry) are also counted in UnnameableEntries
/// (paths/unnameable_entries.h), which the call sets to 0 first. lastCount is
/// not changed.
/// Returns the number of names written.
int ListSubdirectories(const char* dir);

}  // namespace quorva
