#include "quorva/trees/record_lists.h"

namespace quorva {

GrowableList recordList;
char recordListRoot[RECORD_TEXT_SIZE];
double listedSizeExact = 0.0;
GrowableList subdirectoryList;

const TreeRecord* TreeRecordAt(int index) {
    if (recordList.EntrySize() != sizeof(TreeRecord)) return nullptr;
    return static_cast<const TreeRecord*>(recordList.At(index));
}

const char* RecordTextAt(int index) {
    if (recordList.EntrySize() != static_cast<uint32_t>(RECORD_TEXT_SIZE)) return nullptr;
    return static_cast<const char*>(recordList.At(index));
}

const char* SubdirectoryNameAt(int index) { return static_cast<const char*>(subdirectoryList.At(index)); }

}  // namespace quorva
