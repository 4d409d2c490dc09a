/// \file
/// Sorted listings of the files of one directory into the directory tables.
///
/// Extension strings are three-character groups written one after the other
/// (see extension_groups.h); "" or any text under three characters lists
/// every file. Patterns are "%s\\*.%s" of the directory text, used unchanged:
/// an empty directory searches the root of the current drive. A search that
/// finds nothing is made once more after the drive is reconnected.
#pragma once

namespace quorva {

/// Writes the matching files of dir to fileNames, fileSizes and fileSizesExact
/// from index start on, in ascending order of the key "%-190s.%s" of the base
/// name and the extension of the upper-cased name (umlauts included; the
/// extension is what follows the last dot), compared byte by byte as unsigned
/// characters; files with equal keys keep the order in which they were found.
/// The groups are searched in order and the files of all of them sorted
/// together. With start 0, listedSize starts again at 0; every listed size is
/// added to it. At most TABLE_CAPACITY - start files are taken: the files
/// beyond set tableOverflow, as do names longer than TABLE_NAME_SIZE - 1 (or
/// holding a separator), which are left out. A name no text can name (a
/// separator in it, "." or "..", a name the code page cannot carry) is left
/// out and counted in UnnameableEntries (paths/unnameable_entries.h), which
/// start 0 sets to 0 first. A negative start lists nothing.
/// Sets lastCount to the result: the number of files written.
int ListFilesSorted(const char* dir, const char* extensions, int start);

/// The number of files of dir matching the extension string; a file matched by
/// two groups counts twice, and every name counts, those no text can name
/// too. No table or total is touched.
int CountMatchingFiles(const char* dir, const char* extensions);

}  // namespace quorva
