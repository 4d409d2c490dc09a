/// \file
/// Deleting the matching files of a whole directory tree, and the emptied
/// directories with them.
#pragma once

namespace quorva {

/// text names a directory, or a directory and a file pattern
/// ("C:\\alt\*.tmp"). An existing directory is always taken whole, even with a
/// dot near its end ("D:\\Projekte\\v1.0"), and so is a text ending in a
/// separator. Otherwise a dot among the last four characters starts an
/// extension: the text after it (*.tmp deletes the .tmp files, *.c only the .c
/// files, *.* every file, *. the files without a dot), and the root is the
/// text before the dot cut at its last separator; without such a dot the
/// whole text is the root and every file goes. Names are matched as names: a
/// file called a*.tmp is a .tmp file like any.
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
