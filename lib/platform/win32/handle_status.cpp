// Win32 backend: only code for the Windows API and its C runtime.
//
// An open file or directory as the handle operations see it.
#include "quorva/platform/win32/handle_status.h"

#include <cstring>

#include "quorva/platform/win32/handle_results.h"
#include "quorva/platform/win32/object_identity.h"
#include "quorva/platform/win32/open_directory.h"

namespace quorva::platform::win32 {

namespace {

FileTime TimeOf(const FILETIME& time) { return FileTime{time.dwLowDateTime, time.dwHighDateTime}; }

LARGE_INTEGER LargeOf(const FileTime* time) {
    LARGE_INTEGER value;
    value.QuadPart = time == nullptr
                         ? 0
                         : static_cast<LONGLONG>((static_cast<uint64_t>(time->highDateTime) << 32) | time->lowDateTime);
    return value;
}

}  // namespace

NTSTATUS OpenBelow(DirectoryHandle parent, NameToken name, ACCESS_MASK access, ULONG options, HANDLE* opened) {
    return win32::OpenRelative(HandleOf(parent), name.data, name.bytes, access, FILE_OPEN, options, 0, opened);
}

OsResult StatusOf(HANDLE handle, EntryStatus* status) {
    std::memset(status, 0, sizeof(*status));
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return win32::ResultOfError(GetLastError());
    DWORD tag = 0;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        DWORD attributes = 0;
        if (!win32::AttributesAndTag(handle, &attributes, &tag)) tag = 0;
    }
    // Whatever stands in a directory of a file system is a disk object; the
    // only special entries there, sockets, are known by their tag. (Asking
    // the handle's type instead costs a call and, under wine, touches the
    // file's access time.)
    win32::Classify(info.dwFileAttributes, tag, &status->kind, &status->flags);
    status->attributes = info.dwFileAttributes;
    if (status->kind == LISTED_FILE) {
        status->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    }
    status->creationTime = TimeOf(info.ftCreationTime);
    status->accessTime = TimeOf(info.ftLastAccessTime);
    status->writeTime = TimeOf(info.ftLastWriteTime);
    win32::ObjectIdentity identity;
    win32::IdentityOf(handle, &identity, &info);
    status->device = identity.volume;
    status->identity = identity.low;
    status->identityHigh = identity.high;
    return OsCode::OK;
}

OsResult StatusBelow(DirectoryHandle parent, NameToken name, EntryStatus* status) {
    HANDLE handle;
    const NTSTATUS opened = OpenBelow(parent, name, FILE_READ_ATTRIBUTES, 0, &handle);
    if (!NT_SUCCESS(opened)) return win32::ResultOfStatus(opened);
    const OsResult result = StatusOf(handle, status);
    CloseHandle(handle);
    return result;
}

OsResult WrongKindOrLink(DirectoryHandle parent, NameToken name) {
    EntryStatus status;
    if (StatusBelow(parent, name, &status) == OsCode::OK && (status.flags & LISTED_LINK) != 0) return OsCode::IS_LINK;
    return OsCode::WRONG_KIND;
}

bool SetBasic(HANDLE handle, const FileTime* creation, const FileTime* access, const FileTime* write,
              DWORD attributes) {
    FILE_BASIC_INFO basic;
    std::memset(&basic, 0, sizeof(basic));  // a zero time or attribute word stays as it is
    basic.CreationTime = LargeOf(creation);
    basic.LastAccessTime = LargeOf(access);
    basic.LastWriteTime = LargeOf(write);
    basic.FileAttributes = attributes;
    return win32::Native().setFileInformation(handle, FileBasicInfo, &basic, sizeof(basic)) != 0;
}

}  // namespace quorva::platform::win32
