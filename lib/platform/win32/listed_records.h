// Win32 backend: the records of a batch read. Each carries the name twice:
// as text in the process code page, for showing and for the library's text
// fields, and as the UTF-16 token that every later call acts on. A name the
// text cannot carry exactly is flagged LISTED_NAME_UNCARRIED; its text is a
// rendering that names no file.
#pragma once

#include <windows.h>

#include <cstdint>

#include "quorva/platform/directory_batch.h"

namespace quorva::platform::win32 {

// Appends the entry to batch; false when it does not fit. units of name,
// not terminated.
bool AppendListed(const wchar_t* name, size_t units, uint64_t size, DWORD attributes, DWORD tag, DirectoryBatch* batch);

}  // namespace quorva::platform::win32
