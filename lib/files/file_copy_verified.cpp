#include "quorva/files/file_copy_verified.h"

#include "quorva/files/carried_times.h"
#include "quorva/files/chunk_transfer.h"
#include "quorva/files/file_copy_keep_times.h"
#include "quorva/files/file_tests.h"
#include "quorva/files/reconnect_retry.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

bool DiffersFromExpected(uint64_t size, int64_t expectedSize) {
    return expectedSize != 0 && (expectedSize < 0 || size != static_cast<uint64_t>(expectedSize));
}

}  // namespace

int CopyFileVerified(const char* source, const char* destination, unsigned char keepTimes, unsigned char keepAttributes,
                     int64_t expectedSize) {
    platform::FindRecord record;
    if (!FindRecordReconnect(source, &record) || (record.attributes & platform::ATTRIBUTE_DIRECTORY) != 0) {
        return COPY_SOURCE_NOT_FOUND;
    }
    const CarriedTimes times = TimesOfRecord(record);
    const uint64_t size = SizeOfRecord(record);
    if (DiffersFromExpected(size, expectedSize)) return COPY_SOURCE_NOT_FOUND;
    auto& os = platform::Os();
    const uint32_t attributes = os.getAttributes(source);
    std::FILE* in = OpenFileReconnect(source, "rb");
    if (in == nullptr) return COPY_FAILED;
    // Creating the copy would empty the source itself.
    if (os.isSameFile(in, destination)) {
        os.closeStream(in);
        return COPY_FAILED;
    }
    if (keepAttributes != 0 && FileExists(destination)) (void)os.setAttributes(destination, 0);
    std::FILE* out = OpenFileReconnect(destination, "wb");
    if (out == nullptr) {
        os.closeStream(in);
        return COPY_FAILED;
    }
    unsigned char buffer[VERIFIED_COPY_CHUNK_SIZE];
    if (!TransferInChunks(in, out, size, buffer, sizeof(buffer))) {
        os.closeStream(in);
        RemovePartialCopy(destination);
        return COPY_FAILED;
    }
    if (keepTimes != 0) ApplyCarriedTimes(destination, times);
    if (keepAttributes != 0 && attributes != platform::INVALID_ATTRIBUTES) {
        (void)os.setAttributes(destination, attributes);
    }
    os.closeStream(in);

    platform::FindRecord copied;
    if (!FindRecordOf(destination, &copied)) return COPY_FAILED;
    if (DiffersFromExpected(SizeOfRecord(copied), expectedSize)) {
        RemovePartialCopy(destination);
        return COPY_SOURCE_NOT_FOUND;
    }
    if (SizeOfRecord(copied) != size) {
        RemovePartialCopy(destination);
        return COPY_FAILED;
    }
    return COPY_DONE;
}

int CopyFileVerified(const char* source, const char* destination, unsigned char keepTimes,
                     unsigned char keepAttributes) {
    return CopyFileVerified(source, destination, keepTimes, keepAttributes, 0);
}

int CopyFileVerified(const char* source, const char* destination, unsigned char keepTimes) {
    return CopyFileVerified(source, destination, keepTimes, 0, 0);
}

int CopyFileVerified(const char* source, const char* destination) {
    return CopyFileVerified(source, destination, 0, 0, 0);
}

}  // namespace quorva
