#include "quorva/files/chunk_transfer.h"

#include "quorva/platform/system_calls.h"

namespace quorva {

bool TransferInChunks(std::FILE* source, std::FILE* destination, uint64_t size, void* block, size_t chunkSize) {
    auto& os = platform::Os();
    // Counted in 64 bits: files of 4 GiB and more move whole.
    const uint64_t wholeChunks = size / chunkSize;
    // With chunks of 100000 bytes, 250000 bytes make two whole chunks and a rest of 50000.
    const size_t rest = static_cast<size_t>(size % chunkSize);
    bool moved = true;
    for (uint64_t chunk = 0; moved && chunk < wholeChunks; ++chunk) {
        moved = os.transferChunk(source, destination, block, chunkSize) == platform::OS_OK;
    }
    if (moved && rest != 0) moved = os.transferChunk(source, destination, block, rest) == platform::OS_OK;
    const bool closed = os.closeStream(destination) == 0;
    return moved && closed;
}

void RemovePartialCopy(const char* path) {
    // The attributes are cleared first because Windows refuses to delete a read-only file.
    auto& os = platform::Os();
    (void)os.setAttributes(path, 0);
    (void)os.removeFile(path);
}

}  // namespace quorva
