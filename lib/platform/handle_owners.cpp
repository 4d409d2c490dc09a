#include "quorva/platform/handle_owners.h"

#include "quorva/platform/system_calls.h"

namespace quorva::platform {

// The only closes above the backends: every owner's goes through here, and
// through the live table, so that a test standing in for a close sees them.
void CloseOwnedDirectory(DirectoryHandle directory) { Os().closeDirectory(directory); }

OsResult CloseOwnedFile(FileHandle file) { return Os().closeFile(file); }

}  // namespace quorva::platform
