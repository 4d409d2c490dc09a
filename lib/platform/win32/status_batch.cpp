// Win32 backend: the status of many names, read one by one (the system has
// no batch of status reads to hand them to); each answer keeps only what
// the batch call promises, as the POSIX backend's does.
#include <cstring>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

void StatusOfNames(DirectoryHandle parent, const NameToken* names, size_t count, int* results, EntryStatus* statuses) {
    for (size_t i = 0; i < count; ++i) {
        EntryStatus full;
        std::memset(&full, 0, sizeof(full));
        results[i] = StatusAt(parent, names[i], &full);
        EntryStatus& kept = statuses[i];
        std::memset(&kept, 0, sizeof(kept));
        if (results[i] != OS_OK) continue;
        kept.kind = full.kind;
        kept.flags = full.flags;
        kept.attributes = full.attributes;
        kept.size = full.size;
    }
}

}  // namespace quorva::platform::backend
