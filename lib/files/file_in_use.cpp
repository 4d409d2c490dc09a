#include "quorva/files/file_in_use.h"

#include "quorva/files/file_tests.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

bool FileInUse(const char* path) {
    if (!FileExists(path)) return false;
    return platform::Os().tryExclusiveOpen(path) == platform::ERROR_CODE_SHARING_VIOLATION;
}

}  // namespace quorva
