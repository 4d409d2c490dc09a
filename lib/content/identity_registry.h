/// \file
/// The identities of the directories whose nodes live in the fit check's walk
/// (each the start or on the way to a directory still to do), for its loop
/// test: only an identity met twice has its way up looked at, so a tree
/// without bind mounts costs one lookup per directory however deep it is.
/// Used by all walking threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "quorva/engine/same_directory.h"

namespace quorva {

class IdentityRegistry {
public:
    /// Counts id once more; true when it was registered already.
    bool Add(const engine::DirectoryIdentity& id);
    /// Counts id once less.
    void Remove(const engine::DirectoryIdentity& id);

private:
    static constexpr size_t SHARDS = 64;
    struct Shard {
        std::mutex lock;
        std::unordered_map<engine::DirectoryIdentity, uint32_t, engine::DirectoryIdentityHash> counts;
    };
    Shard& ShardOf(const engine::DirectoryIdentity& id);
    Shard shards_[SHARDS];
};

}  // namespace quorva
