/// \file
/// Copying the matching files of a whole directory tree.
#pragma once

namespace quorva {

/// sourcePattern is a directory, a backslash and a file pattern ("C:\\quelle\*.txt");
/// the root directory is the text before its last separator (a text without one
/// has the empty root, the root of the current drive), the extension list the
/// pattern's text after its first dot, or the whole pattern when it has none:
/// *.txt gives txt, *.* every file, *.txtdoc txt and doc, and an extension
/// under three characters (*.c) every file. A pattern ending in its only dot
/// (*.) names the files without a dot, as the directory search reads it.
/// Names are matched as names: a file called a*.txt is a .txt file like any.
///
/// Every matching regular file below the root, however many, is copied with
/// its times, attributes and its whole size to destinationDirectory, or for a
/// file in a subdirectory to the same relative place below it. The copy is
/// written without a name where the system has such files (else, or where an
/// older file has the name, under a temporary name beside it) and named when
/// whole: no partial file is ever left under a final name. Directories are
/// made as a file for them comes (destinationDirectory with its missing
/// parents too), so directories without matching files are not made, and
/// nothing at all when no file matches. An existing directory there is used; a link there is never
/// followed. The tree is walked by directory handles: directory links in it
/// are not entered, and no name in it (a backslash, "..", a wildcard) is ever
/// read as a path.
///
/// The copies get their sources' permission bits less the process's umask
/// (POSIX; never wider than the source), directories made by the copy
/// included, destinationDirectory too when the call makes it; a file with
/// holes keeps them.
///
/// A destination that is the source root or lies inside it (judged on the
/// nearest folder of it that exists, by identity, not by text) gives 1 before
/// anything is made or written; a copy into a folder above the root is fine.
///
/// 0 every matching file copied, or none matched. 1 a directory could not be
/// made or a copy failed (the copy stops there; files copied before stay); or
/// a matching entry was left out and the copy went on: a link to a file, a
/// pipe, socket or device (never opened), or a directory that could not be
/// read; also when the root exists but cannot be read. A copy never
/// overwrites a file it wrote itself: where the destination folds names
/// (Windows, a Linux casefold directory), the first of the names that land
/// on one (A.txt, a.txt) in byte order is copied and the next gives 1 (the
/// copy stops there); folders of such names merge (engine/copy_walk.h).
///
/// The directory tables (trees/directory_tables.h) are not used: they hold
/// what the last listing of the tables left there.
int CopyTree(const char* sourcePattern, const char* destinationDirectory);

}  // namespace quorva
