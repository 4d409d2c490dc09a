// Win32 backend: only code for the Windows API and its C runtime.
#include "quorva/platform/win32/listed_records.h"

#include <cstring>

#include "quorva/platform/os_types.h"
#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/native_path.h"

namespace quorva::platform::win32 {

bool AppendListed(const wchar_t* name, size_t units, uint64_t size, DWORD attributes, DWORD tag,
                  DirectoryBatch* batch) {
    // The text keeps to the field every text of a name has in the library
    // (DirectoryEntry, the scanner's entries), so that no copy of it is cut.
    char text[ENTRY_NAME_LENGTH + 1];
    const bool carried = NarrowCounted(name, units, text, sizeof(text));
    const size_t textLength = std::strlen(text);
    const size_t tokenOffset = (sizeof(ListedEntry) + textLength + 1 + 1) & ~size_t{1};
    const size_t tokenBytes = units * sizeof(wchar_t);
    const size_t length = (tokenOffset + tokenBytes + 7) & ~size_t{7};
    if (batch->used + length > batch->capacity) return false;

    ListedEntry record;
    std::memset(&record, 0, sizeof(record));
    record.length = static_cast<uint16_t>(length);
    Classify(attributes, tag, &record.kind, &record.flags);
    if (!carried) record.flags |= LISTED_NAME_UNCARRIED;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0 && record.kind == LISTED_FILE) record.flags |= LISTED_READ_ONLY;
    record.size = record.kind == LISTED_FILE ? size : 0;
    record.tokenOffset = static_cast<uint16_t>(tokenOffset);
    record.tokenBytes = static_cast<uint16_t>(tokenBytes);

    char* out = static_cast<char*>(batch->buffer) + batch->used;
    std::memset(out, 0, length);
    std::memcpy(out, &record, sizeof(record));
    std::memcpy(out + sizeof(record), text, textLength + 1);
    std::memcpy(out + tokenOffset, name, tokenBytes);
    batch->used += length;
    ++batch->count;
    return true;
}

}  // namespace quorva::platform::win32
