// The calls each backend provides: lib/platform/posix and lib/platform/win32
// define every one of them, under the same names (the byte-stream calls, the
// C library's everywhere, are shared from stdio_streams.cpp), and
// system_calls.cpp puts them into the table. A new operation is added here, to both backends and to
// the table in one change.
#pragma once

#include "platform/system_calls.h"

namespace quorva::platform::backend {

SearchHandle FindFirst(const char* pattern, DirectoryEntry* entry);
int FindNext(SearchHandle handle, DirectoryEntry* entry);
int FindClose(SearchHandle handle);
bool ReadEntryTimes(const char* directory, DirectoryEntry* entry);
bool FindFile(const char* path, FindRecord* record);

uint32_t GetAttributes(const char* path);
bool SetAttributes(const char* path, uint32_t attributes);
bool SetFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                  const FileTime* write);
bool LocalFileTimeToFileTime(const FileTime* local, FileTime* utc);
bool FileTimeToSystemTime(const FileTime* fileTime, SystemTime* systemTime);
bool SystemTimeToFileTime(const SystemTime* systemTime, FileTime* fileTime);

int64_t CurrentTime();
bool LocalTime(int64_t time, std::tm* fields);
int64_t MakeTime(std::tm* fields);
void Sleep(uint32_t milliseconds);

int DriveType(const char* root);
bool DiskFreeBytes(const char* directory, uint64_t* availableToCaller);
uint32_t GetConnection(const char* localName, char* remoteName, uint32_t* size);
uint32_t AddConnection(const char* localName, const char* remoteName);

bool GetWorkingDirectory(char* buffer, int limit);
int ChangeDrive(int number);
int ChangeDirectory(const char* path);

int MakeDirectory(const char* path);
int DeleteDirectory(const char* path);
int RemoveFile(const char* path);
int RenameFile(const char* from, const char* to);

std::FILE* OpenStream(const char* path, const char* mode);
size_t ReadStream(void* buffer, size_t size, size_t count, std::FILE* stream);
size_t WriteStream(const void* buffer, size_t size, size_t count, std::FILE* stream);
int CloseStream(std::FILE* stream);
bool TransferChunk(std::FILE* from, std::FILE* to, void* block, size_t bytes);
bool IsSameFile(std::FILE* stream, const char* path);
uint32_t TryExclusiveOpen(const char* path);

void* AllocateZeroed(size_t bytes);
void FreeBlock(void* block);

int WideToAnsi(const uint16_t* wide, int wideLength, char* out, int capacity);
void WaitForKey();

bool IsVolumeRoot(const char* path);

// Long paths and empty directories.
int WorkingDirectoryLimit();
int WholePathLimit();
bool SearchMatchedNothing(const char* pattern);

// The tool's target drive and console.
bool AllocationUnit(const char* directory, uint64_t* bytes);
bool TakesFilesOf4GiB(const char* directory, bool* takes);
bool IsConsole(std::FILE* stream);
uint64_t MonotonicMilliseconds();

// Batch reads of whole directories (directory_reader.cpp of each backend).
int OpenDirectory(const char* path, DirectoryHandle* opened);
int ReadDirectoryBatch(DirectoryHandle directory, DirectoryBatch* batch);
void CloseDirectory(DirectoryHandle directory);

// Handle operations (tree_handles.cpp of each backend).
int OpenChildDirectory(DirectoryHandle parent, NameToken name, DirectoryHandle* opened);
int StatusAt(DirectoryHandle parent, NameToken name, EntryStatus* status);
int DirectoryStatus(DirectoryHandle directory, EntryStatus* status);
int RemoveAt(DirectoryHandle parent, NameToken name, int how);
int MakeDirectoryAt(DirectoryHandle parent, NameToken name);
int OpenFileAt(DirectoryHandle parent, NameToken name, const EntryStatus* expected, FileHandle* opened);
int CreateFileAt(DirectoryHandle parent, NameToken name, FileHandle* created);
int CreateUnnamedFileAt(DirectoryHandle parent, uint32_t permissions, FileHandle* created);
int LinkFileAt(FileHandle file, DirectoryHandle parent, NameToken name);
int CopyFileData(FileHandle from, FileHandle to, uint64_t bytes, void* block, size_t blockBytes);
int SetFileTimesAt(FileHandle file, const FileTime* creation, const FileTime* access, const FileTime* write);
int SetFileAttributesAt(FileHandle file, uint32_t attributes);
int CloseFile(FileHandle file);
int RenameAt(DirectoryHandle fromParent, NameToken from, DirectoryHandle toParent, NameToken to);
int OpenParentOf(const char* path, DirectoryHandle* parent, NameTokenBuffer* last);

// Single-file operations (working_directory.cpp and files.cpp of each backend).
SavedDirectory SaveWorkingDirectory();
int RestoreWorkingDirectory(SavedDirectory saved);
void ReleaseWorkingDirectory(SavedDirectory saved);
bool NamesSameFile(const char* first, const char* second);

// The tool at its start and towards the person who runs it.
void ProgramArgumentsOf(int argc, const char* const* argv, ProgramArguments* arguments);
void QuietErrorBoxes();
void KeyWaitAudienceOf(KeyWaitAudience* audience);
void WriteMessage(const char* text);
void FolderRedirectionOf(FolderRedirection* redirection);
bool FullPath(const char* path, std::string* full);

// Mount borders (mount_border.cpp of each backend).
int MountBorder(DirectoryHandle directory, bool* mountRoot);
// The way back up a walk (tree_handles.cpp of each backend).
int OpenParentDirectory(DirectoryHandle child, uint64_t device, uint64_t identity, DirectoryHandle* opened);
// Status reads of many names at once (status_batch.cpp of each backend).
void StatusOfNames(DirectoryHandle parent, const NameToken* names, size_t count, int* results, EntryStatus* statuses);
// Copies that keep holes and permissions (file_ranges.cpp and
// permissions.cpp of each backend).
int FileDataRange(FileHandle file, uint64_t from, uint64_t* start, uint64_t* end);
int SeekFile(FileHandle file, uint64_t offset);
int SetFileSize(FileHandle file, uint64_t size);
int MakeFileSparse(FileHandle file);
int SetFilePermissions(FileHandle file, uint32_t permissions);
int SetDirectoryPermissions(DirectoryHandle directory, uint32_t permissions);
int OpenDirectoryAbove(DirectoryHandle directory, DirectoryHandle* parent);
// The process's processor time (clock.cpp of each backend).
uint64_t ProcessorMicroseconds();

}  // namespace quorva::platform::backend
