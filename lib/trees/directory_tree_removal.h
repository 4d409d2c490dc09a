// Removing a tree of empty directories.
#pragma once

namespace quorva {

// Longest path, terminator included, that RemoveDirectoryTree forms.
constexpr int TREE_REMOVAL_PATH_SIZE = 500;

// 0 when no directory path exists at the end (also when none existed), 1 when
// it is still there. Removes directories only, from the bottom up, in the
// order of ListSubdirectories (which it calls, so subdirectoryNames changes);
// files, attributes and everything else stay. It gives up at the first
// subdirectory that cannot be removed (one that holds a file, say).
//
// Directory links are removed as links and never entered, path itself
// included: what a link points to stays as it is. A directory with more
// subdirectories than TABLE_CAPACITY is worked through in several listings.
// A subdirectory whose path would reach TREE_REMOVAL_PATH_SIZE characters, or
// whose name does not fit the table, cannot be removed: the result is 1.
int RemoveDirectoryTree(const char* path);

}  // namespace quorva
