// Win32 backend: what the system reports, as the results of the handle
// operations (OS_* of handle_operations.h), and what an entry is.
#pragma once

#include <windows.h>

#include <cstdint>

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"

namespace quorva::platform::win32 {

// The result of a system error, the error with it (and recorded as the
// thread's last); OK for ERROR_SUCCESS.
OsResult ResultOfError(DWORD error);
// The same of an NTSTATUS.
OsResult ResultOfStatus(LONG status);
// ResultOfError of GetLastError() for a call that just failed; OsCode::FAILED
// when it left no error (a C runtime call that failed before any system
// call, a wide call whose answer changed between two asks).
OsResult ResultOfLastError();
// A failure the call decided on itself (code), for the system's error
// (error, recorded as the thread's last) it stands for.
OsResult FailureOfError(OsCode code, DWORD error);

// Reparse tags with this bit stand for another named entry: symbolic links
// (0xA000000C), junctions (0xA0000003) and the links of other subsystems.
// Such an entry is a link, never entered or followed. Other reparse points
// (cloud placeholders, deduplicated files) are files and directories like
// any other. A reparse point without a tag is taken as a link: entering a
// link by mistake could make a walk endless.
constexpr DWORD NAME_SURROGATE_BIT = 0x20000000;
// A socket of the local address family (AF_UNIX), which is never opened.
constexpr DWORD SOCKET_TAG = 0x80000023;

bool IsLink(DWORD attributes, DWORD tag);

// kind and flags (LISTED_*) of an entry with these attributes and tag.
void Classify(DWORD attributes, DWORD tag, uint8_t* kind, uint8_t* flags);

}  // namespace quorva::platform::win32
