/// \file
/// Whether a directory opened again is the very one a walk left: the one
/// test every reopening makes (by name from the root, through "..", by
/// identity), so that a directory moved, swapped or mounted over meanwhile is
/// never taken for the one that was there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"

namespace quorva::engine {

/// Which object a directory is, as its status reported it once.
struct DirectoryIdentity {
    uint64_t device = 0;  ///< the device the directory lies on
    uint64_t identity = 0;  ///< its number on that device (the low half of a 128-bit id)
    uint64_t identityHigh = 0;  ///< the upper half of a 128-bit id; 0 where ids are 64 bits wide
    /// The same directory: every part equal.
    bool operator==(const DirectoryIdentity& other) const {
        return device == other.device && identity == other.identity && identityHigh == other.identityHigh;
    }
};

/// A hash of a DirectoryIdentity, for sets of the directories a walk has seen.
struct DirectoryIdentityHash {
    /// Mixes every part of the identity.
    size_t operator()(const DirectoryIdentity& id) const {
        return static_cast<size_t>((id.identity ^ id.identityHigh) * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

/// The identity of an open directory: OsCode::OK, or the code of the status call.
platform::OsResult IdentityOf(platform::DirectoryHandle directory, DirectoryIdentity* identity);

/// OsCode::OK when reopened is the directory recorded, OsCode::GONE when it is another
/// one, or the code of the status call that could not tell.
platform::OsResult CheckSameDirectory(platform::DirectoryHandle reopened, const DirectoryIdentity& recorded);

/// CheckSameDirectory as a yes or no: false also when the status could not be read.
inline bool IsSameDirectory(platform::DirectoryHandle reopened, const DirectoryIdentity& recorded) {
    return CheckSameDirectory(reopened, recorded) == platform::OsCode::OK;
}

}  // namespace quorva::engine
