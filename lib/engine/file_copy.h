/// \file
/// The library's one copy of a single file, by handles: the tree copies, the
/// single-file copies of the files layer and the move to another file system
/// all go through it. The source is an open regular file; the copy is written
/// where no one sees it under its final name and named when whole (see
/// PendingCopy), its holes kept, its bytes moved inside the kernel where the
/// system can (copy_file_range, which clones where the file system shares
/// blocks), and its times and attribute word set through its handle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorva/engine/own_entries.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"

namespace quorva::engine {

/// Whose owner and which permission bits a copy gets (POSIX; on Windows the
/// attribute word stands for them and the caller's account owns every copy).
enum class CopyOwner {
    /// The caller's, with the source's permission bits less the umask: never
    /// wider than the source, set-user-ID, set-group-ID and sticky dropped.
    /// Without keepAttributes the owner's write permission is added, as the
    /// source's read-only attribute is not carried.
    SOURCE_BITS,
    /// A replaced file's owner, group and mode (set-ID bits dropped) where
    /// the caller may give them; SOURCE_BITS where no regular file stood.
    OLDER_FILE,
    /// The source's owner, group and whole mode, for a move: set-user-ID and
    /// set-group-ID only where the owner and group they belong to are kept,
    /// and the extended attributes with them (file capabilities only then).
    SOURCE_OWNER,
};

/// How CopyFileInto treats the destination and what the copy carries.
struct FileCopyRules {
    CopyOwner owner = CopyOwner::SOURCE_BITS;  ///< what owner, group and mode the copy takes
    bool keepTimes = true;  ///< the source's three times (a time not kept becomes the last write)
    bool keepAttributes = true;  ///< the source's attribute word (read-only among it)
    /// An older read-only file is replaced; false: it stays as it is and the
    /// copy gives OsCode::REFUSED.
    bool replaceReadOnly = true;
    /// Anything under the final name is replaced as said above; false: what
    /// stands there stays, and the copy gives OsCode::EXISTS.
    bool replace = true;
    /// Where the directory takes no new entry (OsCode::REFUSED), the older file is
    /// written where it stands: a failure then loses its older content.
    bool writeInPlace = false;
    void* block = nullptr;  ///< a block for copies through memory (none: the engine's own)
    size_t blockBytes = 0;  ///< its size
};

/// Copies the open regular file source, whose status (read on that handle,
/// or checked to be its object) is status, to finalName below
/// destinationParent. What stands there decides first: nothing or a link
/// (replaced as a name, its target never written) go on; a directory, a
/// pipe, socket or device, or the source itself give OsCode::WRONG_KIND and are
/// never changed or removed; a read-only file as replaceReadOnly says. A copy
/// that needs the room of both files fails (OsCode::NO_SPACE) and leaves the older
/// one whole. OsCode::OK, or the OS_* of the first failure (nothing new is left
/// under the final name then).
platform::OsResult CopyFileInto(platform::FileHandle source, const platform::EntryStatus& status,
                                platform::DirectoryHandle destinationParent, platform::NameToken finalName,
                                const FileCopyRules& rules);

/// The tree copies' form: copies name below sourceParent, expected to be the
/// object status describes, to finalName below destinationParent (with
/// status's permission bits when keepAttributes, and its holes where it has
/// any). OsCode::OK, or the OS_* of the first failure (nothing new is left under
/// the final name then, nor under a temporary one). With own, what stands
/// under the final name is replaced only when own does not hold it
/// (OsCode::EXISTS otherwise); without, any file is replaced.
platform::OsResult CopyOneFile(platform::DirectoryHandle sourceParent, platform::NameToken name,
                               const platform::EntryStatus& status, platform::DirectoryHandle destinationParent,
                               platform::NameToken finalName, bool keepAttributes, const OwnEntries* own = nullptr);

}  // namespace quorva::engine
