/*
 * Tries an exclusive open of an existing file; only a sharing violation means in use.
 */
#include "files/file_in_use.h"

#include "files/file_tests.h"
#include "platform/system_calls.h"

namespace quorva {

bool FileInUse(const char* path) {
    if (!FileExists(path)) return false;
    return platform::Os().tryExclusiveOpen(path) == platform::ERROR_CODE_SHARING_VIOLATION;
}

}  // namespace quorva
