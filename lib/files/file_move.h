/// \file
/// Moving or renaming one file, also across drives and to or from paths of
/// LONG_PATH_LENGTH characters or more (up to 599).
#pragma once

namespace quorva {

/// Moves source to destination and gives the moved file the source's attribute
/// word (read-only included). An existing destination file is replaced, but
/// only once the move has succeeded: it is set aside under a free name in its
/// own directory first, put back if the move fails, and deleted afterwards.
/// 0 when moved. 1 when the source is not found as a file, the destination text
/// is empty, a path is 600 characters or more, a directory cannot be made
/// current, or the move fails; then the source is where and as it was and an
/// existing destination is unchanged. A destination that is a directory is
/// never replaced. A destination that names the source itself in another case
/// (where the file system ignores case) gives the file that spelling: 0; the
/// source's very own text gives 1 and changes nothing. The working directory is
/// the same again afterwards.
int MoveFileLong(const char* source, const char* destination);

}  // namespace quorva
