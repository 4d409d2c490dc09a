#include "quorva/files/file_attributes_long.h"

#include "quorva/files/file_tests.h"
#include "quorva/files/long_path.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

bool SetFileAttributesLong(const char* path, uint32_t attributes) {
    if (!FitsPathText(path)) return false;
    auto& os = platform::Os();
    if (!IsLongPath(path)) return os.setAttributes(path, attributes) == platform::OS_OK;
    WorkingDirectoryGuard guard;
    char name[PATH_TEXT_SIZE];
    if (!guard.EnterDirectoryOf(path, name)) return false;
    // The bare name is only right while the file's directory is current, so this call has to run
    // before the guard goes out of scope.
    return os.setAttributes(name, attributes) == platform::OS_OK;
}

int SetReadOnly(const char* path, bool readOnly) {
    if (!FileExists(path)) return READ_ONLY_FILE_NOT_FOUND;
    auto& os = platform::Os();
    const uint32_t attributes = os.getAttributes(path);
    // Found a moment ago and gone now: nothing to change.
    if (attributes == platform::INVALID_ATTRIBUTES) return READ_ONLY_FILE_NOT_FOUND;
    const bool isReadOnly = (attributes & platform::ATTRIBUTE_READONLY) != 0;
    if (isReadOnly == readOnly) return READ_ONLY_ALREADY_SO;
    // Only one bit changes: clearing it in the word 3 (read-only and hidden) leaves 2, setting it
    // in 2 gives 3.
    const uint32_t wanted =
        readOnly ? (attributes | platform::ATTRIBUTE_READONLY) : (attributes & ~platform::ATTRIBUTE_READONLY);
    (void)os.setAttributes(path, wanted);
    const uint32_t now = os.getAttributes(path);
    const bool nowReadOnly = now != platform::INVALID_ATTRIBUTES && (now & platform::ATTRIBUTE_READONLY) != 0;
    return nowReadOnly == readOnly ? READ_ONLY_CHANGED : READ_ONLY_DID_NOT_TAKE;
}

}  // namespace quorva
