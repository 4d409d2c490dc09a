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
///
/// To another file system the entry itself moves (engine/move_across.h): a
/// link arrives as a link (POSIX; refused on Windows), a file as a copy
/// written without a name (or under a temporary one) and named when whole,
/// keeping its owner, group, mode and times where the caller may give them
/// and its extended attributes and access control lists where the system
/// lets it; where the owner or group cannot be kept, set-user-ID and
/// set-group-ID are dropped and file capabilities are not carried. The source
/// is removed only when it is still the file that was copied; a move that
/// fails or is killed midway leaves the source whole and nothing under the
/// destination's name. The attribute word is set on the entry itself, never
/// through a link.
int MoveFileLong(const char* source, const char* destination);

}  // namespace quorva
