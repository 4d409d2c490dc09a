// Win32 backend: an open file or directory as the handle operations see it.
// Every entry is opened relative to its parent's handle by its UTF-16 name as
// the read gave it, and always as itself (a link is opened, never followed);
// its status is read from the handle that was opened.
#pragma once

#include <windows.h>

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"
#include "quorva/platform/os_types.h"
#include "quorva/platform/win32/native_calls.h"

namespace quorva::platform::win32 {

inline HANDLE FileOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Opens name below parent as itself, with access; kind options as given.
NTSTATUS OpenBelow(DirectoryHandle parent, NameToken name, ACCESS_MASK access, ULONG options, HANDLE* opened);

// The status of an open object.
OsResult StatusOf(HANDLE handle, EntryStatus* status);

// The status of name below parent, opened as itself for the look.
OsResult StatusBelow(DirectoryHandle parent, NameToken name, EntryStatus* status);

// What an entry that refused the kind asked of it is: a link, or the wrong
// kind.
OsResult WrongKindOrLink(DirectoryHandle parent, NameToken name);

// Sets times and the attribute word through a handle; a null time or a zero
// word stays as it is.
bool SetBasic(HANDLE handle, const FileTime* creation, const FileTime* access, const FileTime* write, DWORD attributes);

}  // namespace quorva::platform::win32
