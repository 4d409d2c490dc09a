// What the engine's tests share: a temporary tree with a canary beside it,
// a snapshot of a tree to compare before and after, a count of the
// directory handles open through the OS table, and a fault injected at the
// n-th call of one handle operation.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "quorva/platform/system_calls.h"
#include "support/scoped_system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {

// Each entry below a directory by its relative path (slashes): "d" for a
// directory, "l:<target>" for a link, "p" for anything special, else "f:"
// and the file's bytes. Links are not followed.
using TreeSnapshot = std::map<std::string, std::string>;
TreeSnapshot Snapshot(const std::filesystem::path& directory);

void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& file);

// Directory handles through openDirectory, openChildDirectory,
// openParentOf and openParentDirectory, less those closed, while it lives; and the most at once.
class HandleCounter {
public:
    HandleCounter();
    ~HandleCounter();
    int Open() const { return open_; }
    int Most() const { return most_; }

private:
    static void Opened(const platform::OsResult& code);
    static platform::OsResult OpenDirectory(const char* path, platform::DirectoryHandle* opened);
    static platform::OsResult OpenChild(platform::DirectoryHandle parent, platform::NameToken name,
                                        platform::DirectoryHandle* opened);
    static platform::OsResult OpenParent(const char* path, platform::DirectoryHandle* parent,
                                         platform::NameTokenBuffer* last);
    static platform::OsResult OpenParentDirectory(platform::DirectoryHandle child, uint64_t device, uint64_t identity,
                                                  platform::DirectoryHandle* opened);
    static void Close(platform::DirectoryHandle directory);

    ScopedSystemCalls scope_;
    platform::SystemCalls real_;
    int open_ = 0;
    int most_ = 0;
    static HandleCounter* active_;
};

// The handle operations (and the reads) a fault can be injected into.
enum class Call {
    OPEN_DIRECTORY,
    READ_BATCH,
    OPEN_CHILD,
    STATUS_AT,
    DIRECTORY_STATUS,
    REMOVE_AT,
    MAKE_DIRECTORY_AT,
    OPEN_FILE_AT,
    CREATE_FILE_AT,
    CREATE_UNNAMED_AT,
    LINK_FILE_AT,
    COPY_FILE_DATA,
    SET_TIMES_AT,
    SET_ATTRIBUTES_AT,
    CLOSE_FILE,
    RENAME_AT,
    OPEN_PARENT_OF,
    MOUNT_BORDER,
    OPEN_PARENT_DIRECTORY,
    FILE_DATA_RANGE,
    SEEK_FILE,
    SET_FILE_SIZE,
    MAKE_FILE_SPARSE,
    SET_FILE_PERMISSIONS,
    SET_DIRECTORY_PERMISSIONS,
    STATUS_OF_PATH,
    OPEN_FILE_OF_PATH,
    OPEN_FOR_WRITING_AT,
    SET_ENTRY_ATTRIBUTES_AT,
    OWNER_OF_FILE,
    SET_FILE_OWNER,
    COPY_EXTENDED_ATTRIBUTES,
    READ_LINK_AT,
    MAKE_LINK_AT,
};
const char* CallName(Call call);
constexpr Call ALL_CALLS[] = {
    Call::OPEN_DIRECTORY,
    Call::READ_BATCH,
    Call::OPEN_CHILD,
    Call::STATUS_AT,
    Call::DIRECTORY_STATUS,
    Call::REMOVE_AT,
    Call::MAKE_DIRECTORY_AT,
    Call::OPEN_FILE_AT,
    Call::CREATE_FILE_AT,
    Call::CREATE_UNNAMED_AT,
    Call::LINK_FILE_AT,
    Call::COPY_FILE_DATA,
    Call::SET_TIMES_AT,
    Call::SET_ATTRIBUTES_AT,
    Call::CLOSE_FILE,
    Call::RENAME_AT,
    Call::OPEN_PARENT_OF,
    Call::MOUNT_BORDER,
    Call::FILE_DATA_RANGE,
    Call::SEEK_FILE,
    Call::SET_FILE_SIZE,
    Call::MAKE_FILE_SPARSE,
    Call::SET_FILE_PERMISSIONS,
    Call::SET_DIRECTORY_PERMISSIONS,
    Call::STATUS_OF_PATH,
    Call::OPEN_FILE_OF_PATH,
    Call::OPEN_FOR_WRITING_AT,
    Call::SET_ENTRY_ATTRIBUTES_AT,
    Call::OWNER_OF_FILE,
    Call::SET_FILE_OWNER,
    Call::COPY_EXTENDED_ATTRIBUTES,
    Call::READ_LINK_AT,
    Call::MAKE_LINK_AT,
};
// Calls whose failure an operation gets over by another way, so that it
// loses nothing and reports nothing (not in ALL_CALLS).
constexpr Call FALLBACK_CALLS[] = {Call::OPEN_PARENT_DIRECTORY};

// Makes the failingCall-th call (from 1) of call fail with code (an OS_*),
// without reaching the system.
// failingCall 0 fails nothing and only counts; EVERY_CALL fails them all.
constexpr int EVERY_CALL = -1;
class InjectedFault {
public:
    InjectedFault(Call call, int failingCall, int code);
    ~InjectedFault();
    int Calls() const { return calls_; }
    bool Fired() const { return failingCall_ == EVERY_CALL ? calls_ > 0 : failingCall_ > 0 && calls_ >= failingCall_; }
    platform::OsResult Code() const { return static_cast<platform::OsCode>(code_); }

    // For the wrappers: whether this call of call fails, and the real calls.
    static InjectedFault* Active() { return active_; }
    bool Fails(Call call);
    const platform::SystemCalls& Real() const { return real_; }

private:
    static InjectedFault* active_;

    ScopedSystemCalls scope_;
    platform::SystemCalls real_;
    Call call_;
    int failingCall_;
    int code_;
    int calls_ = 0;
};

}  // namespace quorva::testing
