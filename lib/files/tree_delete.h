// Deleting the matching files of a whole directory tree, and the emptied
// directories with them.
#pragma once

namespace quorva {

// text names a directory, or a directory and a file pattern
// ("C:\alt\*.tmp"). An existing directory is always taken whole, even with a
// dot near its end ("D:\Projekte\v1.0"). Otherwise a dot among the last four
// characters starts an extension: the text after it (*.tmp deletes the .tmp
// files, *.c only the .c files, *.* every file), and the root is the text
// before the dot cut at its last separator; without such a dot the whole text
// is the root and every file goes.
//
// Deletes every matching file below the root (directory links are not
// entered; a link to a file is deleted as a link). Read-only files stay. Then
// with removeSubdirectories each subdirectory of the root is removed with
// RemoveDirectoryTree (a directory link is removed as a link, never
// followed), and with removeRoot the root itself.
//
// Never touches the root of a drive or file system: an empty root (the root
// of the current drive), "C:", a drive or share root, a mount point or, on
// POSIX, a directory a drive letter maps to gives 1 and deletes nothing.
//
// 0 every matching file and every directory asked for is gone; 1 otherwise.
// It never stops early: what cannot be deleted makes the result 1 and the
// rest is still handled. A tree with more files than the tables hold is
// listed again until nothing is left out (or nothing more can be deleted,
// which gives 1).
int DeleteTree(const char* text, unsigned char removeSubdirectories, unsigned char removeRoot);

}  // namespace quorva
