// Win32 backend: Windows code only.
//
// Handle operations for the tree engine. Not yet backed by the system: every
// call reports failure, so nothing acts on a tree through them.
#include "platform/backend.h"

namespace quorva::platform::backend {

int OpenChildDirectory(DirectoryHandle, NameToken, DirectoryHandle* opened) {
    *opened = NO_DIRECTORY;
    return OS_FAILED;
}
int StatusAt(DirectoryHandle, NameToken, EntryStatus*) { return OS_FAILED; }
int DirectoryStatus(DirectoryHandle, EntryStatus*) { return OS_FAILED; }
int RemoveAt(DirectoryHandle, NameToken, int) { return OS_FAILED; }
int MakeDirectoryAt(DirectoryHandle, NameToken) { return OS_FAILED; }
int OpenFileAt(DirectoryHandle, NameToken, const EntryStatus*, FileHandle* opened) {
    *opened = NO_FILE;
    return OS_FAILED;
}
int CreateFileAt(DirectoryHandle, NameToken, FileHandle* created) {
    *created = NO_FILE;
    return OS_FAILED;
}
int CopyFileData(FileHandle, FileHandle, uint64_t, void*, size_t) { return OS_FAILED; }
int SetFileTimesAt(FileHandle, const FileTime*, const FileTime*, const FileTime*) { return OS_FAILED; }
int SetFileAttributesAt(FileHandle, uint32_t) { return OS_FAILED; }
int CloseFile(FileHandle) { return OS_FAILED; }
int RenameAt(DirectoryHandle, NameToken, DirectoryHandle, NameToken) { return OS_FAILED; }
int OpenParentOf(const char*, DirectoryHandle* parent, NameTokenBuffer* last) {
    *parent = NO_DIRECTORY;
    last->bytes = 0;
    return OS_FAILED;
}

}  // namespace quorva::platform::backend
