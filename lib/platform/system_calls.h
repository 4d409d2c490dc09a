/// \file
/// The one door to the operating system.
///
/// Every OS call the library makes goes through this table. Its entries start
/// out as the real calls of the backend that CMake picked (lib/platform/posix or
/// lib/platform/win32); a test may replace one entry at a time to stand in for
/// what no machine here can produce (a network connection, a failing n-th
/// write) and puts the real one back with RestoreSystemCalls().
///
/// Paths are single-byte texts in the library's notation: "C:\\Daten\\a.txt" or
/// relative names, with backslashes or slashes. On POSIX a drive letter names
/// a directory (C: is "/", QUORVA_DRIVE_<LETTER> maps any letter); see
/// drive_mapping.h and posix/native_path.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "quorva/platform/directory_batch.h"
#include "quorva/platform/drive_mapping.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"
#include "quorva/platform/os_types.h"
#include "quorva/platform/process_context.h"
#include "quorva/platform/text_encoding.h"
#include "quorva/platform/volume_layout.h"
#include "quorva/platform/pseudo_mounts.h"

namespace quorva::platform {

/// The table of every operating-system call the library makes, filled by
/// the backend (RealSystemCalls); tests replace single entries of the live
/// table (Os()) and put them back with RestoreSystemCalls. What each entry
/// does is written beside it in system_call_list.h.
struct SystemCalls {
#define QUORVA_SYSTEM_CALL(field, Function, Result, Parameters) Result(*field) Parameters;
#include "quorva/platform/system_call_list.h"
#undef QUORVA_SYSTEM_CALL
};

/// The live table.
SystemCalls& Os();

/// The backend's real calls.
const SystemCalls& RealSystemCalls();

/// Puts every entry back to the real call.
void RestoreSystemCalls();

}  // namespace quorva::platform
