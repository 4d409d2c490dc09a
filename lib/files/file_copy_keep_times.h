/// \file
/// Copying one file together with its three times and its attribute word, also
/// from or to paths of LONG_PATH_LENGTH characters or more.
#pragma once

namespace quorva {

/// The size of the heap block a copy takes (a decimal count), through which
/// its bytes go where the system cannot move them by itself.
constexpr int COPY_CHUNK_SIZE = 100000;

/// The results of the copy operations: 0 copied, 1 failed, 2 source not found.
enum CopyResult {
    COPY_DONE = 0,
    COPY_FAILED = 1,
    COPY_SOURCE_NOT_FOUND = 2,
};

/// Copies source to destination and gives the copy the source's creation,
/// last-access and last-write times (POSIX keeps no creation time) and
/// attribute word; an existing destination is replaced, read-only or not.
///
/// The copy is the tree engine's one-file copy (engine/file_copy.h): the
/// source is opened as the caller named it (a link followed) and only when it
/// is still the regular file that was looked at; the copy is written without a
/// name or under a temporary one beside the destination and takes the
/// destination's name only when it is whole, so an older destination stays
/// whole until then (killed midway, the copy leaves nothing under the final
/// name). A copy that needs the room of both files on a full disk fails with
/// 1 and leaves the older file whole. Where the directory takes no new entry
/// but the older file may be written, the copy is written into it where it
/// stands: a failure then loses its older content. A destination that is a
/// link is replaced as a name, its target never written. A source or
/// destination that is not a regular file (a pipe, socket or device) gives 1
/// before anything is opened for writing and is never changed or removed.
/// POSIX: a new copy gets the source's permission bits less the umask, never
/// wider (set-user-ID and set-group-ID are dropped). Holes stay holes, and
/// the bytes move inside the kernel where the system can.
///
/// 0 when the copy is complete and found afterwards. 2 when the source is not
/// found as a file, is 600 characters or more, or its long path's directory
/// cannot be entered. 1 when the copy failed: a file cannot be opened, read or
/// written, the destination's directory cannot be entered, the destination is
/// 600 characters or more, no work block of COPY_CHUNK_SIZE bytes can be had,
/// or the copy is not found afterwards. After a failure no partial copy
/// remains; when the source cannot be opened the destination is untouched.
///
/// A long path is handled under its bare name with its directory current; the
/// source is opened once and the destination's directory once, so each byte
/// is read and written once. A long destination whose directory is missing
/// gets it created (when the source is short). Short paths are used as given,
/// relative ones relative to the caller's working directory, which is current
/// again when the call returns.
int CopyFileKeepTimes(const char* source, const char* destination);

}  // namespace quorva
