/*
 * Counts what one directory holds in a tally of its own, merges that into the reading thread's
 * tally once the directory is complete, and sums the threads' tallies at the end. Subdirectories
 * are kept in one packed string, which is written and read back here in the same layout. Byte sums
 * saturate, while counts of files and directories are added plainly.
 */
#include "quorva/content/content_tallies.h"

#include <cstring>

#include "quorva/platform/path_style.h"
#include "quorva/platform/platform_facts.h"
#include "quorva/values/saturating_sum.h"

namespace quorva {

namespace {

using platform::IsSeparator;

}  // namespace

// An empty *first stands for none yet. An empty candidate would sort before every path and replace
// a real one, so Take and AddTo check that there is one before they call.
void KeepFirst(std::string* first, const std::string& candidate) {
    if (first->empty() || candidate < *first) *first = candidate;
}

bool DirectoryTally::AddFile(uint64_t size, const ContentOptions& options) {
    bytes = SaturatingAdd(bytes, size);
    ++files;
    const uint64_t unit = options.allocationUnit;
    // With a unit of 4096, 5000 bytes give 4096 + 4096 = 8192 and an empty file gives 0. Dividing
    // first avoids the overflow that size + unit - 1 could have.
    if (unit > 0) allocated = SaturatingAdd(allocated, SaturatingAdd(size / unit * unit, size % unit != 0 ? unit : 0));
    if (options.fileSizeLimit == 0 || size < options.fileSizeLimit) return false;
    ++filesAtLimit;
    return true;
}

void DirectoryTally::NoteAtLimit(const std::string& directoryPath, const char* name) {
    std::string full = directoryPath;
    if (!full.empty() && !IsSeparator(full.back())) full.push_back(platform::PathSeparator());
    full += name;
    KeepFirst(&firstFileAtLimit, full);
}

void DirectoryTally::AddUnreadable(const char* name, int error) {
    unreadableNames.append(name);
    unreadableNames.push_back('\0');
    unreadableErrors.push_back(error);
}

void DirectoryTally::AddSubdirectory(platform::NameToken token, const char* name) {
    // The length goes ahead of the token as raw bytes, so the token needs no terminator and Next
    // can step over it.
    char length[sizeof(token.bytes)];
    std::memcpy(length, &token.bytes, sizeof(length));
    subdirectoryNames.append(length, sizeof(length));
    subdirectoryNames.append(static_cast<const char*>(token.data), token.bytes);
    subdirectoryNames.append(name);
    subdirectoryNames.push_back('\0');
    ++subdirectories;
}

// Nothing marks the end, so call it at most tally.subdirectories times. The pointers handed out
// lead into the tally's string and last only while that is unchanged.
void KeptSubdirectories::Next(platform::NameToken* token, const char** name, size_t* length) {
    *token = platform::NameToken{packed_ + sizeof(token->bytes), 0};
    std::memcpy(&token->bytes, packed_, sizeof(token->bytes));
    *name = packed_ + sizeof(token->bytes) + token->bytes;
    *length = std::strlen(*name);
    packed_ = *name + *length + 1;
}

void ThreadTally::Pending(const DirectoryTally& tally) {
    // Stores rather than adds, because the tally is already the directory's running sum; an empty
    // tally sets the pending counts back to zero.
    pendingBytes.store(tally.bytes, std::memory_order_relaxed);
    pendingFiles.store(tally.files, std::memory_order_relaxed);
}

void ThreadTally::Take(const DirectoryTally& tally) {
    SaturatingAddTo(bytes, tally.bytes);
    files.fetch_add(tally.files, std::memory_order_relaxed);
    directories.fetch_add(1, std::memory_order_relaxed);
    allocated = SaturatingAdd(allocated, tally.allocated);
    if (tally.filesAtLimit > 0) {
        filesAtLimit += tally.filesAtLimit;
        KeepFirst(&firstFileAtLimit, tally.firstFileAtLimit);
    }
}

ContentTallies::ContentTallies(size_t threads) : tallies_(threads) {
    for (auto& tally : tallies_) tally = std::make_unique<ThreadTally>();
}

ContentProgress ContentTallies::SoFar() const {
    ContentProgress now;
    for (const auto& tally : tallies_) {
        now.bytes = SaturatingAdd(now.bytes, SaturatingAdd(tally->bytes.load(std::memory_order_relaxed),
                                                           tally->pendingBytes.load(std::memory_order_relaxed)));
        now.files += tally->files.load(std::memory_order_relaxed) + tally->pendingFiles.load(std::memory_order_relaxed);
        now.directories += tally->directories.load(std::memory_order_relaxed);
    }
    return now;
}

void ContentTallies::AddTo(ContentTotal* total) const {
    for (const auto& tally : tallies_) {
        // Pending counts stay out, since only directories read whole belong in the total.
        total->bytes = SaturatingAdd(total->bytes, tally->bytes.load());
        total->files += tally->files.load();
        total->directories += tally->directories.load();
        total->allocated = SaturatingAdd(total->allocated, tally->allocated);
        total->filesAtLimit += tally->filesAtLimit;
        if (!tally->firstFileAtLimit.empty()) KeepFirst(&total->firstFileAtLimit, tally->firstFileAtLimit);
    }
}

}  // namespace quorva
