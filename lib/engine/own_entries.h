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

#include "platform/handle_operations.h"

namespace quorva::engine {

/// The entries a copy placed in one directory, by identity. A directory the
/// copy made itself holds nothing else, so there every entry counts as its
/// own and no identity needs to be kept.
class OwnEntries {
public:
    /// everyEntry: the copy made the directory.
    explicit OwnEntries(bool everyEntry = false) : everyEntry_(everyEntry) {}

    bool EveryEntry() const { return everyEntry_; }  ///< the copy made the directory
    /// Whether the object status describes is one the copy placed here.
    bool Holds(const platform::EntryStatus& status) const;
    /// Notes an object the copy placed here (nothing to note where every entry is its own).
    void Add(const platform::EntryStatus& status);
    /// Whether a copy may go over what now stands under its name: only
    /// what did not come from this copy.
    bool MayReplace(const platform::EntryStatus& existing) const { return !Holds(existing); }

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

    bool everyEntry_;
    std::unordered_set<Identity, IdentityHash> placed_;
};

}  // namespace quorva::engine
