#include "quorva/files/file_copy_verified.h"

#include "quorva/engine/file_copy.h"
#include "quorva/files/copy_source.h"
#include "quorva/files/file_copy_keep_times.h"
#include "quorva/files/reconnect_retry.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

namespace {

// The whole size of the record's file, 4 GiB and more included.
uint64_t SizeOfRecord(const platform::FindRecord& record) {
    return (static_cast<uint64_t>(record.sizeHigh) << 32) | record.sizeLow;
}

bool DiffersFromExpected(uint64_t size, int64_t expectedSize) {
    // 0 switches the check off. A negative size differs from every file and is caught before the
    // cast, which would turn -1 into a huge positive number.
    return expectedSize != 0 && (expectedSize < 0 || size != static_cast<uint64_t>(expectedSize));
}

// A copy found afterwards of the wrong size goes, whatever its attributes.
void RemoveCopy(const char* path) {
    auto& os = platform::Os();
    (void)os.setAttributes(path, 0);
    (void)os.removeFile(path);
}

}  // namespace

int CopyFileVerified(const char* source, const char* destination, unsigned char keepTimes, unsigned char keepAttributes,
                     int64_t expectedSize) {
    platform::FindRecord record;
    if (!FindRecordReconnect(source, &record) || (record.attributes & platform::ATTRIBUTE_DIRECTORY) != 0) {
        return COPY_SOURCE_NOT_FOUND;
    }
    if (DiffersFromExpected(SizeOfRecord(record), expectedSize)) return COPY_SOURCE_NOT_FOUND;
    CopySource file;
    const int opened = file.Open(source);
    if (opened != COPY_DONE) return opened;
    const uint64_t size = file.Status().size;
    // Changed since the search: the size demanded is checked on what is copied.
    if (DiffersFromExpected(size, expectedSize)) return COPY_SOURCE_NOT_FOUND;
    engine::FileCopyRules rules;
    rules.keepTimes = keepTimes != 0;
    rules.keepAttributes = keepAttributes != 0;
    // Without its attributes the copy keeps what a replaced file had, and
    // a read-only file stays as it is.
    rules.owner = keepAttributes != 0 ? engine::CopyOwner::SOURCE_BITS : engine::CopyOwner::OLDER_FILE;
    rules.replaceReadOnly = keepAttributes != 0;
    rules.writeInPlace = true;
    const int copied = CopyToPath(file, destination, rules);
    if (copied != COPY_DONE) return copied;

    platform::FindRecord found;
    if (!FindRecordOf(destination, &found)) return COPY_FAILED;
    if (DiffersFromExpected(SizeOfRecord(found), expectedSize)) {
        RemoveCopy(destination);
        return COPY_SOURCE_NOT_FOUND;
    }
    if (SizeOfRecord(found) != size) {
        RemoveCopy(destination);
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
