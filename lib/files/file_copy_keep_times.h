/// \file
/// Copying one file together with its three times and its attribute word, also
/// from or to paths of LONG_PATH_LENGTH characters or more.
#pragma once

namespace quorva {

/// Bytes per chunk (a decimal count) and the size of the heap block a copy takes.
constexpr int COPY_CHUNK_SIZE = 100000;

/// The results of the copy operations: 0 copied, 1 failed, 2 source not found.
enum CopyResult {
    COPY_DONE = 0,
    COPY_FAILED = 1,
    COPY_SOURCE_NOT_FOUND = 2,
};

/// Copies source to destination in chunks of COPY_CHUNK_SIZE bytes and gives
/// the copy the source's creation, last-access and last-write times (POSIX
/// keeps no creation time) and attribute word; an existing destination is
/// replaced, read-only or not.
///
/// 0 when the copy is complete and found afterwards. 2 when the source is not
/// found as a file, is 600 characters or more, or its long path's directory
/// cannot be entered. 1 when the copy failed: a file cannot be opened, read or
/// written, the destination's directory cannot be entered, the destination is
/// 600 characters or more, no work block can be had, or the copy is not found
/// afterwards. After a failure in reading or writing no
/// partial copy remains; when the source cannot be opened the destination is
/// untouched.
///
/// A long path is handled under its bare name with its directory current; each
/// file is opened once and both stay open while the working directory changes,
/// so each byte is read and written once. A long destination whose directory is
/// missing gets it created (when the source is short). Short paths are used as
/// given, relative ones relative to the caller's working directory, which is
/// current again when the call returns.
int CopyFileKeepTimes(const char* source, const char* destination);

}  // namespace quorva
