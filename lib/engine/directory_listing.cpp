#include "quorva/engine/directory_listing.h"

#include <chrono>
#include <cstring>

#include "quorva/engine/read_average.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

namespace {

// 64 KiB holds a few hundred records: one read per few hundred names keeps
// the calls down without a large buffer per level of a deep walk (one buffer
// serves every level, since each level is copied out at once).
constexpr size_t BATCH_BYTES = size_t{64} * 1024;

}  // namespace

bool DirectoryListing::Read(platform::DirectoryHandle directory, bool kindsOnly) {
    ReadAverage& times = ThreadReadAverage();
    const auto began = std::chrono::steady_clock::now();
    const bool whole = ReadAll(directory, kindsOnly, times.StatusReads());
    times.Note(std::chrono::steady_clock::now() - began);
    return whole;
}

bool DirectoryListing::ReadAll(platform::DirectoryHandle directory, bool kindsOnly, unsigned statusReads) {
    thread_local std::vector<uint64_t> buffer(BATCH_BYTES / sizeof(uint64_t));
    platform::DirectoryBatch batch{buffer.data(), BATCH_BYTES, 0, 0, kindsOnly};
    batch.statusReads = statusReads;
    for (;;) {
        if (!platform::Os().readDirectoryBatch(directory, &batch).Ok()) return false;
        if (batch.count == 0) return true;
        const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
        for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
            const char* name = platform::ListedName(entry);
            Item item{};
            item.size = entry->size;
            item.kind = entry->kind;
            item.flags = entry->flags;
            item.nameOffset = static_cast<uint32_t>(bytes_.size());
            bytes_.append(name, std::strlen(name) + 1);
            // A token keeps the alignment of its units (the system refuses
            // UTF-16 names at odd addresses); the bytes start 8-aligned.
            bytes_.resize((bytes_.size() + 7) & ~size_t{7});
            item.tokenOffset = static_cast<uint32_t>(bytes_.size());
            item.tokenBytes = entry->tokenBytes;
            bytes_.append(reinterpret_cast<const char*>(platform::ListedToken(entry).data), entry->tokenBytes);
            items_.push_back(item);
        }
    }
}

}  // namespace quorva::engine
