/// \file
/// The destination file of a copy while it is written: one owner that either
/// names it when it is whole or takes it away. A new copy is written where no
/// one sees it under its final name: as a file without a name where the
/// system has such files (it gets the final name at the end), otherwise under
/// a temporary name beside the final one (renamed over it at the end), so
/// that an older file of that name stays whole until the copy replaces it.
/// Where the directory takes no new entry, the older file itself may be
/// written where it stands; a failure then loses its older content.
#pragma once

#include <cstdint>
#include <functional>

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/os_result.h"

namespace quorva::engine {

/// What may stand under the final name when the copy takes it: OsCode::OK to go
/// over it, or the OS_* why not (nothing is replaced then).
using MayTakeName = std::function<platform::OsResult(platform::DirectoryHandle parent, platform::NameToken name)>;

/// One destination file being written below one directory.
class PendingCopy {
public:
    /// A copy into parent (open; the caller's, and open while this lives).
    explicit PendingCopy(platform::DirectoryHandle parent) : parent_(parent) {}
    /// Closes the file; one never named is gone (an unnamed file with its
    /// close, a temporary name removed). A file written in place stays.
    ~PendingCopy();
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    /// A new file, with the permission bits of a POSIX mode (less the
    /// umask) where the system has unnamed files; a temporary name's file
    /// gets the bits of any new file and its own later (Unnamed() false).
    platform::OsResult Create(uint32_t permissions);
    /// The older file under name, still the object older describes, opened
    /// to be written where it stands and emptied.
    platform::OsResult OpenInPlace(platform::NameToken name, const platform::EntryStatus& older);

    platform::FileHandle File() const { return file_.Get(); }  ///< the file being written
    bool Unnamed() const { return state_ == UNNAMED; }  ///< made with its permission bits already
    bool InPlace() const { return state_ == IN_PLACE; }  ///< the older file itself

    /// Gives the whole file finalName and closes it: OsCode::OK, or what failed
    /// (the close reports what the system held back of the writes). mayTake
    /// is asked when something stands under the name; liftReadOnly lets an
    /// older read-only file be replaced where the system refuses to rename
    /// over one (Windows), its attribute word put back when that fails.
    platform::OsResult Name(platform::NameToken finalName, const MayTakeName& mayTake, bool liftReadOnly);

private:
    enum State { NONE, UNNAMED, TEMPORARY, IN_PLACE, DONE };

    platform::OsResult RenameOver(platform::NameToken finalName, const MayTakeName& mayTake, bool liftReadOnly);

    platform::DirectoryHandle parent_;
    platform::OwnedFile file_;
    State state_ = NONE;
    platform::NameTokenBuffer temporary_{};
};

}  // namespace quorva::engine
