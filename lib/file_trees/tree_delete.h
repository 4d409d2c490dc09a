/// \file
/// Deleting the matching files of a whole directory tree, and the emptied
/// directories with them.
#pragma once

namespace quorva {

/// text names a directory, or a directory and a file pattern
/// ("C:\\alt\*.tmp"). A last element without a wildcard (* or ?) is never a
/// pattern, whatever dots it holds: it is looked up as a name in its parent
/// directory (on the parent's handle, by the file system's own rule of case,
/// no search). A directory of that name (or a link to one) is the root and
/// every file below it goes ("D:\\Projekte\\v1.0" too); a file of that name
/// (a link to a file, a pipe, ...: the entry itself) is deleted alone, the two
/// flags aside, and a read-only one stays (1); nothing of that name deletes
/// nothing and gives 0. A text ending in a separator names its directory.
/// Only a last element with a wildcard is a pattern: a dot among the last
/// four characters starts an extension, the text after it (*.tmp deletes the
/// .tmp files, *.c only the .c files, *.* every file, *. the files without a
/// dot), and the root is the text before the dot cut at its last separator;
/// without such a dot the whole text is the root. Names are matched as names:
/// a file called a*.tmp is a .tmp file like any.
///
/// Deletes every matching entry below the root that is no directory: files,
/// links to files (as links), pipes, sockets and devices (as entries).
/// Read-only files stay. Then with removeSubdirectories every directory below
/// the root once it is empty, and every directory link as the link alone; with
/// removeRoot the root itself, and with it every directory below that is
/// empty by then. A root that is itself a link is, with removeRoot, removed
/// as the link alone and nothing through it; without removeRoot it is
/// followed, as the caller named it.
///
/// The tree is walked by directory handles and each entry removed by the
/// name its directory read gave: no name in it (a backslash, "..", a
/// wildcard) is ever read as a path, directory links are never entered, and
/// a directory swapped for a link meanwhile is not walked.
///
/// Never touches the root of a drive or file system: an empty root (the root
/// of the current drive), "C:", a drive or share root, a mount point or, on
/// POSIX, a directory a drive letter maps to gives 1 and deletes nothing; so
/// does a text with a "." or ".." element.
///
/// 0 every matching file and every directory asked for is gone (also when
/// nothing matched, or the root does not exist); 1 otherwise. It never stops
/// early: what cannot be deleted makes the result 1 and the rest is still
/// handled. A subdirectory that could not be read makes the result 1.
///
/// The directory tables (trees/directory_tables.h) are not used: they hold
/// what the last listing of the tables left there.
int DeleteTree(const char* text, unsigned char removeSubdirectories, unsigned char removeRoot);

}  // namespace quorva
