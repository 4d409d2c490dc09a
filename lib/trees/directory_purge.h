/// \file
/// Removing the files of one directory.
#pragma once

namespace quorva {

/// Removes every entry of dir that is no directory: files, links of any kind
/// (each as the link itself; a directory link stays, as a directory would),
/// named pipes, sockets and devices (as entries, never opened). Nothing below
/// the directory is touched; read-only files stay (a link is no read-only
/// file), as does whatever else the platform refuses to remove. The names are never read as paths: a file
/// called "..\\x" or "*" is that one file. dir itself is opened as named, a
/// link followed.
///
/// Afterwards the file tables hold what ListFilesSorted(dir, "", 0) would have
/// listed before the removal (lastCount, listedSize, tableOverflow as it
/// says); the removal itself is not limited by the table.
///
/// 0; 1 when dir is refused and nothing is removed: an empty text, the root
/// of a drive or file system, or a text with a "." or ".." element.
int PurgeDirectoryFiles(const char* dir);

}  // namespace quorva
