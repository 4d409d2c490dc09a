/*
 * Counts live directory identities in shards with a lock each, so threads adding or removing
 * different ids seldom wait for each other.
 */
#include "quorva/content/identity_registry.h"

namespace quorva {

bool IdentityRegistry::Add(const engine::DirectoryIdentity& id) {
    Shard& shard = ShardOf(id);
    std::lock_guard<std::mutex> guard(shard.lock);
    return shard.counts[id]++ > 0;
}

void IdentityRegistry::Remove(const engine::DirectoryIdentity& id) {
    Shard& shard = ShardOf(id);
    std::lock_guard<std::mutex> guard(shard.lock);
    auto it = shard.counts.find(id);
    // Erasing at zero keeps only live ids; an unknown id is ignored.
    if (it != shard.counts.end() && --it->second == 0) shard.counts.erase(it);
}

IdentityRegistry::Shard& IdentityRegistry::ShardOf(const engine::DirectoryIdentity& id) {
    return shards_[(engine::DirectoryIdentityHash()(id) >> 16) % SHARDS];
}

}  // namespace quorva
