/*
 * Puts four replacement calls into the OS table; each passes the request to the real call and,
 * when that succeeds, adds the uncarried mark to entries whose name is in the set. The
 * replacements are static, so they reach the set and the real calls through active_, which holds
 * one object at a time.
 */
#include "support/uncarried_names.h"

#include <utility>

namespace quorva::testing {

UncarriedNames* UncarriedNames::active_ = nullptr;

// real_ is copied before the body replaces the entries; taken later, it would lead each
// replacement back to itself.
UncarriedNames::UncarriedNames(std::set<std::string> names) : real_(platform::Os()), names_(std::move(names)) {
    active_ = this;
    scope_->findFirst = FindFirst;
    scope_->findNext = FindNext;
    scope_->findFile = FindFile;
    scope_->readDirectoryBatch = ReadBatch;
}

UncarriedNames::~UncarriedNames() { active_ = nullptr; }

void UncarriedNames::Mark(platform::DirectoryEntry* entry) {
    // Names must match byte for byte; the mark is added and the other attributes stay.
    if (active_->names_.count(entry->name) != 0) entry->attributes |= platform::ATTRIBUTE_NAME_UNCARRIED;
}

platform::SearchHandle UncarriedNames::FindFirst(const char* pattern, platform::DirectoryEntry* entry) {
    const platform::SearchHandle search = active_->real_.findFirst(pattern, entry);
    if (search != platform::NO_SEARCH) Mark(entry);
    return search;
}

int UncarriedNames::FindNext(platform::SearchHandle handle, platform::DirectoryEntry* entry) {
    const int result = active_->real_.findNext(handle, entry);
    if (result == 0) Mark(entry);
    return result;
}

bool UncarriedNames::FindFile(const char* path, platform::FindRecord* record) {
    if (!active_->real_.findFile(path, record)) return false;
    if (active_->names_.count(record->name) != 0) record->attributes |= platform::ATTRIBUTE_NAME_UNCARRIED;
    return true;
}

platform::OsResult UncarriedNames::ReadBatch(platform::DirectoryHandle directory, platform::DirectoryBatch* batch) {
    const platform::OsResult result = active_->real_.readDirectoryBatch(directory, batch);
    if (!result.Ok()) return result;
    auto* entry = static_cast<platform::ListedEntry*>(batch->buffer);
    for (size_t i = 0; i < batch->count; ++i) {
        if (active_->names_.count(platform::ListedName(entry)) != 0) entry->flags |= platform::LISTED_NAME_UNCARRIED;
        entry = const_cast<platform::ListedEntry*>(platform::NextListed(entry));
    }
    return result;
}

}  // namespace quorva::testing
