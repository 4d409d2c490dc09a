/// \file
/// What one copy placed in one destination directory, so that it never
/// replaces its own work: where the destination's file system folds names
/// (letter case on Windows, a casefold directory on Linux) two source names
/// can land on one destination name, and the second must not overwrite the
/// first. A file that stood there before the copy began is no part of this
/// and is replaced as any older file is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "quorva/platform/handle_operations.h"

namespace quorva::engine {

/// The entries a copy placed in one directory.
class OwnEntries {
public:
    /// How the copy came to the directory.
    enum Kind {
        /// It made the directory: every entry in it is its own, so no
        /// identity needs to be kept.
        MADE,
        /// It found the directory there: its own entries are told by identity.
        FOUND,
        /// It found the directory there and comes to it a second time, for
        /// another source directory whose name the file system folds to the
        /// same: what the first time placed is no longer known, so nothing
        /// there is replaced (each such file counts as not copied).
        FOUND_AGAIN,
    };

    explicit OwnEntries(Kind kind) : kind_(kind) {}  ///< the entries of a directory the copy came to as kind says

    Kind Of() const { return kind_; }  ///< how the copy came to the directory
    /// Whether the copy's own entries here are told by identity (Add and Holds).
    bool KeepsIdentities() const { return kind_ == FOUND; }
    /// Whether the object status describes is one the copy placed here.
    bool Holds(const platform::EntryStatus& status) const;
    /// Notes an object the copy placed here (where identities are kept).
    void Add(const platform::EntryStatus& status);
    /// Notes a directory found here that the copy enters: false when it
    /// entered it before.
    bool EnterFound(const platform::EntryStatus& status);
    /// Whether a copy may go over what now stands under its name: only what
    /// did not come from this copy.
    bool MayReplace(const platform::EntryStatus& existing) const { return kind_ == FOUND && !Holds(existing); }

private:
    struct Identity {
        uint64_t device;
        uint64_t identity;
        uint64_t identityHigh;
        bool operator==(const Identity& other) const {
            return device == other.device && identity == other.identity && identityHigh == other.identityHigh;
        }
    };
    struct IdentityHash {
        size_t operator()(const Identity& id) const;
    };
    static Identity Of(const platform::EntryStatus& status) {
        return Identity{status.device, status.identity, status.identityHigh};
    }

    Kind kind_;
    std::unordered_set<Identity, IdentityHash> placed_;
    std::unordered_set<Identity, IdentityHash> entered_;  ///< directories found here and entered
};

}  // namespace quorva::engine
