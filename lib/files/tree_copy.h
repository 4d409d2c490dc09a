// Copying the matching files of a whole directory tree.
#pragma once

namespace quorva {

// sourcePattern is a directory, a backslash and a file pattern ("C:\quelle\*.txt");
// the root directory is the text before its last separator (a text without one
// has the empty root, the root of the current drive), the extension list the
// pattern's text after its first dot, or the whole pattern when it has none:
// *.txt gives txt, *.* every file, *.txtdoc txt and doc, and an extension
// under three characters (*.c) every file.
//
// Every matching file below the root (ListFilesRecursive, so at most
// TABLE_CAPACITY of them; directory links are not entered) is copied with
// CopyFileVerified, times, attributes and its whole listed size kept, to
// destinationDirectory, or for a file in a subdirectory to "%s\\%s" of
// destinationDirectory and the subdirectory's path below the root; missing
// directories are made as they are needed, so directories without matching
// files are not made, and nothing at all when no file matches.
//
// 0 every matching file copied, or none matched. 1 a directory could not be
// made or a copy failed (the copy stops there; files copied before stay), or
// the listing had to leave files out (the table was full, or a name or path
// did not fit): the files listed were copied, the others were not.
// The tables of the listing are left as it filled them.
int CopyTree(const char* sourcePattern, const char* destinationDirectory);

}  // namespace quorva
