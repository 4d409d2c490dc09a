/// \file
/// Owners of the seam's open handles. Above lib/platform every directory and
/// file handle that is closed at all is held by one of these, so that each is
/// closed exactly once, on every way out of its scope, and no close is
/// written by hand. An owner moves, never copies; a moved-from owner holds
/// nothing and closes nothing.
///
/// A directory's close reports nothing. A file's close reports what writing
/// it left unreported: where a file was written, its owner is closed through
/// Close(), whose result counts as the write's; the destructor drops it, which
/// is right only for a file read or one given up anyway.
#pragma once

#include <type_traits>

#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"

namespace quorva::platform {

/// The close a directory's owner makes, through the live table (Os()).
void CloseOwnedDirectory(DirectoryHandle directory);
/// The close a file's owner makes, through the live table; what it gave.
OsResult CloseOwnedFile(FileHandle file);

/// One open handle of kind Handle (NONE for none), closed by CLOSE.
template <typename Handle, Handle NONE, typename CloseResult, CloseResult (*CLOSE)(Handle)>
class OwnedHandle {
public:
    OwnedHandle() = default;
    /// Takes handle (NONE: nothing).
    explicit OwnedHandle(Handle handle) noexcept : handle_(handle) {}
    ~OwnedHandle() { Reset(); }
    /// Takes what other held; other holds nothing.
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
    /// Closes what is held and takes what other held; other holds nothing.
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    /// The handle, still owned; NONE when there is none.
    Handle Get() const { return handle_; }
    /// Gives the handle up without closing it: the caller's from now on.
    Handle Release() {
        const Handle handle = handle_;
        handle_ = NONE;
        return handle;
    }
    /// Closes what is held (its result dropped) and takes handle.
    void Reset(Handle handle = NONE) {
        const Handle old = handle_;
        handle_ = handle;
        if (old != NONE) (void)CLOSE(old);
    }
    /// Closes what is held and gives the place an open call writes the new
    /// handle to: `os.openDirectory(path, owned.Receive())`.
    Handle* Receive() {
        Reset();
        return &handle_;
    }
    /// Closes what is held now and gives what the close gave (OsCode::OK
    /// when nothing was held, for a file).
    CloseResult Close() {
        const Handle old = Release();
        if constexpr (std::is_void_v<CloseResult>) {
            if (old != NONE) CLOSE(old);
        } else {
            return old != NONE ? CLOSE(old) : CloseResult{OsCode::OK};
        }
    }
    /// Whether a handle is held.
    explicit operator bool() const { return handle_ != NONE; }

private:
    Handle handle_ = NONE;
};

/// An open directory of openDirectory, openChildDirectory and the like.
using OwnedDirectory = OwnedHandle<DirectoryHandle, NO_DIRECTORY, void, CloseOwnedDirectory>;
/// An open file of the handle operations; Close() reports the close.
using OwnedFile = OwnedHandle<FileHandle, NO_FILE, OsResult, CloseOwnedFile>;

}  // namespace quorva::platform
