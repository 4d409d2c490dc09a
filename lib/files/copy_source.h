/// \file
/// The two ends of a single-file copy by path: the source opened as the
/// caller named it (a link in it followed, as the search follows it) and
/// checked on its handle to be the regular file that was looked at, and the
/// destination reached through its directory's handle, where the tree
/// engine's one-file copy writes it.
#pragma once

#include "quorva/engine/file_copy.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/handle_owners.h"

namespace quorva {

/// The open source of one copy, closed when it goes.
class CopySource {
public:
    CopySource() = default;
    CopySource(const CopySource&) = delete;
    CopySource& operator=(const CopySource&) = delete;

    /// Looks at what path names and opens it when it is a regular file:
    /// COPY_DONE; COPY_SOURCE_NOT_FOUND when nothing or a directory is
    /// there; COPY_FAILED for a pipe, socket or device (never opened), when
    /// another object stands there by the open (a link swapped in), or when
    /// it cannot be opened.
    int Open(const char* path);

    platform::FileHandle Handle() const { return file_.Get(); }  ///< the open source
    const platform::EntryStatus& Status() const { return status_; }  ///< what was looked at, and opened

private:
    platform::OwnedFile file_;  ///< only read: what its close reports does not count
    platform::EntryStatus status_{};
};

/// Copies the open source to destination (a path the platform takes as it
/// stands) by the rules: COPY_DONE, or COPY_FAILED when the destination's
/// directory cannot be opened or the copy fails (see engine::CopyFileInto).
int CopyToPath(const CopySource& source, const char* destination, const engine::FileCopyRules& rules);

}  // namespace quorva
