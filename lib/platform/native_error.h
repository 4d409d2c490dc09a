/// \file
/// Why an operating-system call failed, in the system's own words: the seam's
/// results (OS_REFUSED, false) say what the library does next; a message to a
/// person wants the reason beside them.
///
/// Each backend records the native error of its failed calls per thread, where
/// it turns that error into its own result: on POSIX errno, on Windows
/// GetLastError() (an NTSTATUS as the error it maps to). Recorded are the
/// failures of every call that acts and gives an OS_* code
/// (system_call_list.h: the batch reads of directories and the flush of
/// standard output among them) where the system named an error. A successful
/// call leaves the record as it was, so read it right after the call that
/// failed, on the same thread, before any other call that may fail: a later
/// failure overwrites it. Inside the library such a call carries the same
/// error in its result (os_result.h), which is read instead. No entry of the
/// system call table; a stand-in that fails records what it likes with
/// RecordNativeError.
#pragma once

#include <cstdio>

#include "quorva/platform/platform_facts.h"

namespace quorva::platform {

/// The causes a message names in words; any other carries the system's number.
enum class ErrorCause {
    NONE,  ///< nothing recorded on this thread
    ACCESS_DENIED,
    NOT_FOUND,
    NAME_TOO_LONG,
    INPUT_OUTPUT,
    NO_SPACE,
    TOO_MANY_LINKS,  ///< too many links to a file, or a chain of links too long to follow
    NOT_READY,  ///< no medium in the drive, or nothing mounted on its mount point
    TOO_MANY_OPEN,  ///< the process (or the system) has no descriptor or handle left
    OUTPUT_CLOSED,  ///< a write to a pipe or socket whose reader has gone
    OTHER,
};

/// The system's own error of a failed call, and its cause in the library's words.
struct NativeError {
    int code = 0;  ///< errno on POSIX, the Windows error code on Windows; 0 when none
    ErrorCause cause = ErrorCause::NONE;  ///< the common cause the code stands for; OTHER for the rest
};

/// The calling thread's last recorded native error.
NativeError LastNativeError();

/// Forgets the calling thread's record, so that a failure which records
/// nothing is not taken for the one before it.
void ClearNativeError();

/// Records code (0 records nothing) as the calling thread's last native error.
void RecordNativeError(int code);

/// The cause a native error code stands for: CauseOfNativeError, a fact of
/// the platform (platform_facts.h, included above).

/// The table's flushOutput (system_call_list.h) as a bool, kept here for the
/// callers of 2.1; the library calls the entry, whose result carries the
/// reason. Delivers what has been written to stream (stdout) so far: false
/// when any of it could not be written, now or by an earlier write. The record
/// holds the native error of this flush, or of the earlier write where the
/// system still tells it (the Windows C runtime writes a pipe at each printf
/// and keeps the error of its last failed call), or nothing when it is gone. A
/// reader that has gone is ErrorCause::OUTPUT_CLOSED (EPIPE; ERROR_NO_DATA,
/// ERROR_BROKEN_PIPE, ERROR_PIPE_NOT_CONNECTED).
bool FlushOutput(std::FILE* stream);

}  // namespace quorva::platform
