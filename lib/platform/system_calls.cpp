/*
 * Keeps two tables of function pointers, a constant one naming the backend's functions and a
 * writable copy that callers reach by reference. A call through the writable table costs one
 * indirect jump and lands on whatever its field holds at that moment. Restoring copies the
 * constant table over the writable one, so the constant one must stay untouched as the source.
 */
#include "platform/system_calls.h"

#include "platform/backend.h"

namespace quorva::platform {

namespace {

// Entries are matched to fields by position alone, so their order must be that of
// system_call_list.h. Two swapped entries of the same signature would still compile and call the
// wrong function, and an entry left off the end would leave a null pointer in the last field.
constexpr SystemCalls kRealCalls = {
    backend::FindFirst,
    backend::FindNext,
    backend::FindClose,
    backend::ReadEntryTimes,
    backend::FindFile,
    backend::GetAttributes,
    backend::SetAttributes,
    backend::SetFileTimes,
    backend::LocalFileTimeToFileTime,
    backend::FileTimeToSystemTime,
    backend::SystemTimeToFileTime,
    backend::CurrentTime,
    backend::LocalTime,
    backend::MakeTime,
    backend::Sleep,
    backend::DriveType,
    backend::DiskFreeBytes,
    backend::GetConnection,
    backend::AddConnection,
    backend::GetWorkingDirectory,
    backend::ChangeDrive,
    backend::ChangeDirectory,
    backend::MakeDirectory,
    backend::DeleteDirectory,
    backend::RemoveFile,
    backend::RenameFile,
    backend::OpenStream,
    backend::ReadStream,
    backend::WriteStream,
    backend::CloseStream,
    backend::TransferChunk,
    backend::IsSameFile,
    backend::TryExclusiveOpen,
    backend::AllocateZeroed,
    backend::FreeBlock,
    backend::WideToAnsi,
    backend::WaitForKey,
    backend::IsVolumeRoot,
    // Long paths and empty directories.
    backend::WorkingDirectoryLimit,
    backend::WholePathLimit,
    backend::SearchMatchedNothing,
    // The tool's target drive and console.
    backend::AllocationUnit,
    backend::TakesFilesOf4GiB,
    backend::IsConsole,
    backend::MonotonicMilliseconds,
    backend::OpenDirectory,
    backend::ReadDirectoryBatch,
    backend::CloseDirectory,
    // Handle operations.
    backend::OpenChildDirectory,
    backend::StatusAt,
    backend::DirectoryStatus,
    backend::RemoveAt,
    backend::MakeDirectoryAt,
    backend::OpenFileAt,
    backend::CreateFileAt,
    backend::CreateUnnamedFileAt,
    backend::LinkFileAt,
    backend::CopyFileData,
    backend::SetFileTimesAt,
    backend::SetFileAttributesAt,
    backend::CloseFile,
    backend::RenameAt,
    backend::OpenParentOf,
    // Single-file operations.
    backend::SaveWorkingDirectory,
    backend::RestoreWorkingDirectory,
    backend::ReleaseWorkingDirectory,
    backend::NamesSameFile,

    // The tool at its start and towards the person who runs it.
    backend::ProgramArgumentsOf,
    backend::QuietErrorBoxes,
    backend::KeyWaitAudienceOf,
    backend::WriteMessage,
    backend::FolderRedirectionOf,
    backend::FullPath,

    // Mount borders.
    backend::MountBorder,
    backend::OpenParentDirectory,
    // Status reads of many names at once.
    backend::StatusOfNames,
    // Copies that keep holes and permissions.
    backend::FileDataRange,
    backend::SeekFile,
    backend::SetFileSize,
    backend::MakeFileSparse,
    backend::SetFilePermissions,
    backend::SetDirectoryPermissions,
    backend::OpenDirectoryAbove,
    // The process's processor time.
    backend::ProcessorMicroseconds,
};

// Copied from a constant, so it is filled before any dynamic initializer runs. No lock guards it:
// replace entries only while no other thread makes calls.
SystemCalls liveCalls = kRealCalls;

}  // namespace

SystemCalls& Os() { return liveCalls; }

// A replacement can forward to the real function through this table; through Os() it would call
// itself.
const SystemCalls& RealSystemCalls() { return kRealCalls; }

// Assigns in place, so references from Os() stay valid, but a pointer copied out of a field
// earlier keeps its old target.
void RestoreSystemCalls() { liveCalls = kRealCalls; }

}  // namespace quorva::platform
