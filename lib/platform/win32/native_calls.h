// Win32 backend: the system's own entry points beneath some of its calls,
// in the backend's one table of them, which only the backend and its tests
// in tests/platform/win32 see: the library reaches each through an entry of
// the system-call table first. In it are the entries of ntdll (looked up by
// name at the start: opens relative to a directory handle exist only as
// NtCreateFile) and the calls whose other answers no machine here gives,
// so that a test can stand in for them (a system without
// FileDispositionInfoEx, a delete that stays pending, ReFS's 128-bit ids,
// the forms of a share's directory reads and renames, a remembered network
// drive). RestoreNativeCalls() puts the real calls back.
#pragma once

#include <windows.h>
#include <winnetwk.h>
#include <winternl.h>

#include <cstdint>

namespace quorva::platform::win32 {

struct NativeCalls {
    NTSTATUS(NTAPI* createFile)
    (PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID,
     ULONG);
    NTSTATUS(NTAPI* setInformationFile)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
    ULONG(NTAPI* statusToError)(NTSTATUS);
    BOOL(WINAPI* setFileInformation)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
    // Directory reads and what a rename must know of the target's volume.
    BOOL(WINAPI* getFileInformation)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
    NTSTATUS(NTAPI* queryDirectoryFile)
    (HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING,
     BOOLEAN);
    NTSTATUS(NTAPI* queryVolumeInformation)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
    DWORD(WINAPI* finalPathName)(HANDLE, LPWSTR, DWORD, DWORD);
    // The network connections of drive letters (WNetGetConnectionW,
    // WNetAddConnection2W).
    DWORD(WINAPI* getConnection)(LPCWSTR localName, LPWSTR remoteName, LPDWORD length);
    DWORD(WINAPI* addConnection)(LPNETRESOURCEW resource, LPCWSTR password, LPCWSTR user, DWORD flags);
};

// The live table; its entries start out as the system's.
NativeCalls& Native();
void RestoreNativeCalls();
// The system's own, for a stand-in that passes some calls on.
const NativeCalls& RealNativeCalls();

// NT status values the handle operations tell apart (documented values).
constexpr NTSTATUS STATUS_OBJECT_NAME_COLLISION = static_cast<NTSTATUS>(0xC0000035);
constexpr NTSTATUS STATUS_DELETE_PENDING = static_cast<NTSTATUS>(0xC0000056);
constexpr NTSTATUS STATUS_FILE_IS_A_DIRECTORY = static_cast<NTSTATUS>(0xC00000BA);
constexpr NTSTATUS STATUS_DIRECTORY_NOT_EMPTY = static_cast<NTSTATUS>(0xC0000101);
constexpr NTSTATUS STATUS_NOT_A_DIRECTORY = static_cast<NTSTATUS>(0xC0000103);

constexpr DWORD DISK_QUOTA_EXCEEDED = 1295;  // ERROR_DISK_QUOTA_EXCEEDED, missing from the headers

// FileDispositionInfoEx and its flags (Windows 10 1607 and later; the
// headers of this build target an older system).
constexpr auto DISPOSITION_INFO_EX_CLASS = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD DISPOSITION_DELETE = 0x1;
constexpr DWORD DISPOSITION_POSIX_SEMANTICS = 0x2;
constexpr DWORD DISPOSITION_IGNORE_READ_ONLY = 0x10;

// Opens name (bytes of UTF-16, exactly as given: no separator, "." or ".."
// in it is read as one) below the directory root with NtCreateFile; the
// object itself when it is a reparse point. Returns the NT status; *opened
// is INVALID_HANDLE_VALUE on failure.
NTSTATUS OpenRelative(HANDLE root, const void* name, uint16_t bytes, ACCESS_MASK access, ULONG disposition,
                      ULONG options, ULONG attributes, HANDLE* opened);

// Opens an existing name below root as OpenRelative does, but through a
// reparse point to what its filter presents (a placeholder's data).
NTSTATUS OpenRelativeThroughReparsePoint(HANDLE root, const void* name, uint16_t bytes, ACCESS_MASK access,
                                         ULONG options, HANDLE* opened);

// Whether a token can name an entry at all: not empty, whole UTF-16 units,
// no separator or stream colon, not "." or "..".
bool IsEntryName(const void* name, uint16_t bytes);

}  // namespace quorva::platform::win32
