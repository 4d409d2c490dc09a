#include "quorva/files/file_copy_keep_times.h"

#include <cstdio>
#include <cstring>

#include "quorva/engine/file_copy.h"
#include "quorva/files/copy_source.h"
#include "quorva/files/directory_create.h"
#include "quorva/files/long_path.h"
#include "quorva/files/reconnect_retry.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

// The work block, given back on every way out.
class WorkBlock {
public:
    WorkBlock() : block_(platform::Os().allocateZeroed(COPY_CHUNK_SIZE)) {}
    ~WorkBlock() {
        if (block_ != nullptr) platform::Os().freeBlock(block_);
    }
    WorkBlock(const WorkBlock&) = delete;
    WorkBlock& operator=(const WorkBlock&) = delete;
    void* Get() const { return block_; }

private:
    void* block_;
};

// The copy goes by the tree engine's one-file copy, under its rules for a
// copy that always carries times and attributes.
engine::FileCopyRules KeepTimesRules(void* block) {
    engine::FileCopyRules rules;
    rules.owner = engine::CopyOwner::SOURCE_BITS;
    rules.writeInPlace = true;
    rules.block = block;
    rules.blockBytes = COPY_CHUNK_SIZE;
    return rules;
}

}  // namespace

int CopyFileKeepTimes(const char* source, const char* destination) {
    if (!FitsPathText(source)) return COPY_SOURCE_NOT_FOUND;
    if (!FitsPathText(destination)) return COPY_FAILED;
    char sourceName[PATH_TEXT_SIZE];
    char destinationName[PATH_TEXT_SIZE];
    std::memcpy(sourceName, source, std::strlen(source) + 1);
    std::memcpy(destinationName, destination, std::strlen(destination) + 1);
    const bool sourceLong = IsLongPath(source);
    const bool destinationLong = IsLongPath(destination);

    WorkingDirectoryGuard guard;
    if (sourceLong && !guard.EnterDirectoryOf(source, sourceName)) return COPY_SOURCE_NOT_FOUND;
    platform::FindRecord record;
    if (!FindRecordOf(sourceName, &record) || (record.attributes & platform::ATTRIBUTE_DIRECTORY) != 0) {
        return COPY_SOURCE_NOT_FOUND;
    }
    CopySource file;
    const int opened = file.Open(sourceName);
    if (opened != COPY_DONE) return opened;
    // From here on the source is reached through its open handle alone.
    guard.Restore();

    WorkBlock block;
    if (block.Get() == nullptr) return COPY_FAILED;
    if (destinationLong && !sourceLong) {
        char directory[PATH_TEXT_SIZE];
        (void)std::snprintf(directory, sizeof(directory), "%s", PathDirectory(destination));
        (void)CreateDirectoryPath(directory);
    }
    if (destinationLong && !guard.EnterDirectoryOf(destination, destinationName)) return COPY_FAILED;
    int result = CopyToPath(file, destinationName, KeepTimesRules(block.Get()));
    // A name is looked up, not searched: the attribute word tells whether a
    // file is there at the cost of one status call.
    if (result == COPY_DONE && platform::Os().getAttributes(destinationName) == platform::INVALID_ATTRIBUTES) {
        result = COPY_FAILED;
    }
    return result;
}

}  // namespace quorva
