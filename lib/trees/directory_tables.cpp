/*
 * Defines the storage of the program-wide listing tables and counts the overflow events.
 */
#include "quorva/trees/directory_tables.h"

namespace quorva {

char subdirectoryNames[TABLE_CAPACITY][TABLE_NAME_SIZE];
bool subdirectoryLinks[TABLE_CAPACITY];
char fileNames[TABLE_CAPACITY][TABLE_NAME_SIZE];
uint32_t fileSizes[TABLE_CAPACITY];
uint64_t fileSizesExact[TABLE_CAPACITY];
char fileDirectories[TABLE_CAPACITY][TABLE_PATH_SIZE];
int32_t lastCount = 0;
uint32_t listedSize = 0;
bool tableOverflow = false;

namespace {
// The flag stays set after the first overflow, so only a changed count reveals another one.
uint32_t overflowCount = 0;
}  // namespace

uint32_t TableOverflowCount() { return overflowCount; }

void NoteTableOverflow() {
    tableOverflow = true;
    ++overflowCount;
}

}  // namespace quorva
