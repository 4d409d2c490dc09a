#include "quorva/files/file_copy_keep_times.h"

#include <cstdio>
#include <cstring>

#include "quorva/files/carried_times.h"
#include "quorva/files/chunk_transfer.h"
#include "quorva/files/directory_create.h"
#include "quorva/files/long_path.h"
#include "quorva/files/reconnect_retry.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

// What is read of the source before a byte is copied.
struct SourceFile {
    std::FILE* stream = nullptr;
    uint64_t size = 0;
    uint32_t attributes = platform::INVALID_ATTRIBUTES;
    CarriedTimes times;
};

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

int OpenSource(const char* name, SourceFile* source) {
    platform::FindRecord record;
    if (!FindRecordOf(name, &record) || (record.attributes & platform::ATTRIBUTE_DIRECTORY) != 0) {
        return COPY_SOURCE_NOT_FOUND;
    }
    source->size = SizeOfRecord(record);
    source->times = TimesOfRecord(record);
    source->attributes = platform::Os().getAttributes(name);
    source->stream = OpenFileReconnect(name, "rb");
    return source->stream != nullptr ? COPY_DONE : COPY_FAILED;
}

// Writes the destination under name in the current directory.
int WriteCopy(SourceFile* source, const char* name, void* block) {
    auto& os = platform::Os();
    // A name is looked up, not searched: the attribute word tells whether a
    // file is there at the cost of one status call.
    const uint32_t existing = os.getAttributes(name);
    if (existing != platform::INVALID_ATTRIBUTES && (existing & platform::ATTRIBUTE_DIRECTORY) == 0) {
        // Creating the copy would empty the source itself.
        if (os.isSameFile(source->stream, name)) return COPY_FAILED;
        (void)os.setAttributes(name, 0);
    }
    std::FILE* destination = OpenFileReconnect(name, "wb");
    if (destination == nullptr) return COPY_FAILED;
    if (!TransferInChunks(source->stream, destination, source->size, block, COPY_CHUNK_SIZE)) {
        RemovePartialCopy(name);
        return COPY_FAILED;
    }
    ApplyCarriedTimes(name, source->times);
    if (source->attributes != platform::INVALID_ATTRIBUTES) {
        (void)os.setAttributes(name, source->attributes);
    }
    return os.getAttributes(name) != platform::INVALID_ATTRIBUTES ? COPY_DONE : COPY_FAILED;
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
    SourceFile file;
    const int opened = OpenSource(sourceName, &file);
    if (opened != COPY_DONE) return opened;
    // From here on the source is reached through its open stream alone.
    guard.Restore();

    WorkBlock block;
    int result = COPY_FAILED;
    if (block.Get() != nullptr) {
        if (destinationLong && !sourceLong) {
            char directory[PATH_TEXT_SIZE];
            std::snprintf(directory, sizeof(directory), "%s", PathDirectory(destination));
            (void)CreateDirectoryPath(directory);
        }
        if (!destinationLong || guard.EnterDirectoryOf(destination, destinationName)) {
            result = WriteCopy(&file, destinationName, block.Get());
        }
    }
    platform::Os().closeStream(file.stream);
    return result;
}

}  // namespace quorva
