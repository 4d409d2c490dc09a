/// \file
/// The depth-first listing of every file below a directory into the tables.
#pragma once

namespace quorva {

/// Lists the files of dir (as ListFilesSorted does, from start on), writes dir
/// beside each of them into fileDirectories, then walks the subdirectories in
/// the order of ListSubdirectories, each as "%s\\%s" of dir and its name, the
/// same way. These directories are in the library's form (joined with a
/// backslash on every platform); platform::PlatformPathForm gives the
/// platform's.
///
/// The tree is walked by directory handles (dir itself opened as named, a
/// link followed, with the reconnect step of the table listings): a name is
/// never read as a path, directory links are never entered, and pipes and
/// the like are listed as files, never opened. A link to a file is listed as
/// a file of the link's own size.
///
/// Afterwards positions start .. start + result - 1 of fileNames, fileSizes,
/// fileSizesExact and fileDirectories describe the files in walk order,
/// lastCount is the result and, for a walk from index 0, listedSize the sum of
/// their sizes. The walk stops at TABLE_CAPACITY entries. tableOverflow is set
/// whenever a matching file was left out: the table was full, a name or a
/// directory (TABLE_PATH_SIZE - 1 characters at most) did not fit its field,
/// or a text could not name it (a separator in its name or in the name of a
/// directory on its way, a name the code page cannot carry): every listed
/// "%s\\%s" of directory and name names the very file listed. What no text
/// can name is also counted in UnnameableEntries (paths/unnameable_entries.h),
/// a directory once for itself and all below it; a walk from index 0 sets it
/// to 0 first.
/// A start outside 0 .. TABLE_CAPACITY lists nothing.
int ListFilesRecursive(const char* dir, const char* extensions, int start);

/// As ListFilesRecursive, with exactly one extension of any length ("c" lists
/// the files *.c; "" or "*" lists every file), for callers that must not take
/// a short extension for "all files".
int ListFilesRecursiveWithExtension(const char* dir, const char* extension, int start);

}  // namespace quorva
