// Win32 backend: only code for the Windows API and its C runtime.
//
// Windows has no permission bits of a POSIX mode: the attribute word, which
// the copies carry over on their own, stands for them.
#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

OsResult SetFilePermissions(FileHandle /*file*/, uint32_t /*permissions*/) { return OsCode::OK; }

OsResult SetDirectoryPermissions(DirectoryHandle /*directory*/, uint32_t /*permissions*/) { return OsCode::OK; }

}  // namespace quorva::platform::backend
