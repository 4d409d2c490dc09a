/// \file
/// Removing a tree of empty directories.
#pragma once

namespace quorva {

/// 0 when no directory path exists at the end (also when none existed, or
/// path names a file), 1 when it is still there. Removes directories only,
/// from the bottom up, each directory's subdirectories in the order of
/// ListSubdirectories; files, pipes and everything else stay, and so do
/// attributes. It gives up at the first subdirectory that cannot be removed
/// (one that holds a file, say).
///
/// The tree is walked by directory handles, and names are never read as
/// paths: a directory called "x\..\.." is that one directory. Directory links
/// are removed as links and never entered, path itself included, and so is a
/// directory that another process swaps for a link meanwhile (or it stays
/// and the result is 1): nothing outside the tree is ever removed. A trailing
/// separator names the directory itself. Refused with 1, nothing removed:
/// an empty text, the root of a drive or file system, a text with a "." or
/// ".." element. The directory tables are not touched.
int RemoveDirectoryTree(const char* path);

}  // namespace quorva
