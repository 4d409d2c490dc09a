/*
 * Swaps entries of the platform's call table for wrappers that count directory handles or make a
 * chosen call fail, and writes, reads and records small file trees for comparison. HandleCounter
 * and InjectedFault each copy the table into real_ before changing entries through scope_, and put
 * themselves in a static active_, where the wrappers, which get no object passed in, find them. A
 * call goes from the table to a wrapper, which asks Fails or tells Opened, and as a rule on to the
 * entry kept in real_. Only one object of each class may live at a time, and active_ and the
 * counts are not synchronized between threads.
 */
#include "support/engine_fixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace quorva::testing {

// Iterator errors land in error instead of being thrown: a directory that cannot be opened gives
// an empty map, and an error during the walk ends it with the entries gathered so far. The map is
// sorted by key, so the order in which the system lists a directory does not affect a comparison.
TreeSnapshot Snapshot(const fs::path& directory) {
    TreeSnapshot snapshot;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(directory, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), directory);
        // symlink_status looks at the entry itself, so a link to a directory is recorded as a link
        // and a dangling link still gets its entry. The iterator does not descend into linked
        // directories by default either, so a link back up the tree cannot make the walk endless.
        const fs::file_status status = it->symlink_status();
        std::string value;
        // The prefix keeps the kinds apart: a link to "d" gives "l:d" and a file holding the
        // letter d gives "f:d", so neither equals the plain "d" of a directory.
        if (fs::is_symlink(status)) value = "l:" + fs::read_symlink(it->path()).string();
        else if (fs::is_directory(status)) value = "d";
        else if (fs::is_regular_file(status)) value = "f:" + ReadFile(it->path());
        else value = "p";
        snapshot[relative.generic_string()] = value;
    }
    return snapshot;
}

// Replaces the content of an existing file. Binary mode stops newline translation on Windows, so
// the bytes on disk are the bytes given. The parent directory must exist already, and a failed
// open or write is not reported to the caller.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Stream buffer iterators take the raw bytes, whitespace and zeros included. A file that cannot be
// opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Null unless a counter lives; the static wrappers dereference it without a check, so they may run
// only during that time.
HandleCounter* HandleCounter::active_ = nullptr;

// real_ is filled in the initializer list, before the body replaces an entry. Copied afterwards,
// it could hold the wrappers themselves, and each would call itself without end. Handles opened
// before this point are not in the count, so closing one while the counter lives would make Open()
// too low.
HandleCounter::HandleCounter() : real_(platform::Os()) {
    active_ = this;
    scope_->openDirectory = OpenDirectory;
    scope_->openChildDirectory = OpenChild;
    scope_->openParentOf = OpenParent;
    scope_->openParentDirectory = OpenParentDirectory;
    scope_->closeDirectory = Close;
}

// The body runs before the members are destroyed, scope_ among them, so no wrapper may be entered
// once the destructor has begun.
HandleCounter::~HandleCounter() { active_ = nullptr; }

// A failed open yields no handle and changes nothing. The peak needs checking only here, since a
// close cannot raise it: open, open, close, open leaves open_ at 2 and most_ at 2, and one more
// open makes both 3.
void HandleCounter::Opened(const platform::OsResult& code) {
    if (!code.Ok()) return;
    ++active_->open_;
    if (active_->open_ > active_->most_) active_->most_ = active_->open_;
}

// The real call has to come first, because its code decides whether there is a handle to count.
// The code goes back to the caller unchanged, so counting does not alter what the code under test
// sees.
platform::OsResult HandleCounter::OpenDirectory(const char* path, platform::DirectoryHandle* opened) {
    const platform::OsResult code = active_->real_.openDirectory(path, opened);
    Opened(code);
    return code;
}

platform::OsResult HandleCounter::OpenChild(platform::DirectoryHandle parent, platform::NameToken name,
                                            platform::DirectoryHandle* opened) {
    const platform::OsResult code = active_->real_.openChildDirectory(parent, name, opened);
    Opened(code);
    return code;
}

// A success adds one, for parent; the name returned in last is no handle and needs no close.
platform::OsResult HandleCounter::OpenParent(const char* path, platform::DirectoryHandle* parent,
                                             platform::NameTokenBuffer* last) {
    const platform::OsResult code = active_->real_.openParentOf(path, parent, last);
    Opened(code);
    return code;
}

// The new handle counts on top of child, which stays in the count until it goes through Close
// itself. Climbing a level therefore shows as two handles at once unless child is closed first.
platform::OsResult HandleCounter::OpenParentDirectory(platform::DirectoryHandle child, uint64_t device,
                                                      uint64_t identity, platform::DirectoryHandle* opened) {
    const platform::OsResult code = active_->real_.openParentDirectory(child, device, identity, opened);
    Opened(code);
    return code;
}

// Lowers the count by one per call without looking at the handle, so the balance holds only if
// each handle counted by Opened comes here exactly once.
void HandleCounter::Close(platform::DirectoryHandle directory) {
    --active_->open_;
    active_->real_.closeDirectory(directory);
}

// Gives the name of the table entry, which can differ from the enumerator and the wrapper:
// SET_ENTRY_ATTRIBUTES_AT stands for setAttributesAt, while SET_ATTRIBUTES_AT stands for
// setFileAttributesAt. A new enumerator needs a case here, a wrapper below and its assignment in
// the InjectedFault constructor.
const char* CallName(Call call) {
    switch (call) {
    case Call::OPEN_DIRECTORY: return "openDirectory";
    case Call::READ_BATCH: return "readDirectoryBatch";
    case Call::OPEN_CHILD: return "openChildDirectory";
    case Call::STATUS_AT: return "statusAt";
    case Call::DIRECTORY_STATUS: return "directoryStatus";
    case Call::REMOVE_AT: return "removeAt";
    case Call::MAKE_DIRECTORY_AT: return "makeDirectoryAt";
    case Call::OPEN_FILE_AT: return "openFileAt";
    case Call::CREATE_FILE_AT: return "createFileAt";
    case Call::CREATE_UNNAMED_AT: return "createUnnamedFileAt";
    case Call::LINK_FILE_AT: return "linkFileAt";
    case Call::COPY_FILE_DATA: return "copyFileData";
    case Call::SET_TIMES_AT: return "setFileTimesAt";
    case Call::SET_ATTRIBUTES_AT: return "setFileAttributesAt";
    case Call::CLOSE_FILE: return "closeFile";
    case Call::RENAME_AT: return "renameAt";
    case Call::OPEN_PARENT_OF: return "openParentOf";
    case Call::MOUNT_BORDER: return "mountBorder";
    case Call::OPEN_PARENT_DIRECTORY: return "openParentDirectory";
    case Call::FILE_DATA_RANGE: return "fileDataRange";
    case Call::SEEK_FILE: return "seekFile";
    case Call::SET_FILE_SIZE: return "setFileSize";
    case Call::MAKE_FILE_SPARSE: return "makeFileSparse";
    case Call::SET_FILE_PERMISSIONS: return "setFilePermissions";
    case Call::SET_DIRECTORY_PERMISSIONS: return "setDirectoryPermissions";
    case Call::STATUS_OF_PATH: return "statusOfPath";
    case Call::OPEN_FILE_OF_PATH: return "openFileOfPath";
    case Call::OPEN_FOR_WRITING_AT: return "openFileForWritingAt";
    case Call::SET_ENTRY_ATTRIBUTES_AT: return "setAttributesAt";
    case Call::OWNER_OF_FILE: return "ownerOfFile";
    case Call::SET_FILE_OWNER: return "setFileOwner";
    case Call::COPY_EXTENDED_ATTRIBUTES: return "copyExtendedAttributes";
    case Call::READ_LINK_AT: return "readLinkAt";
    case Call::MAKE_LINK_AT: return "makeLinkAt";
    }
    // Reached only by a value outside the enumerators, since each of them has its case. Leaving
    // out a default lets compilers warn about an enumerator that was forgotten.
    return "?";
}

namespace {

// Valid only while an InjectedFault lives, as the pointer is not checked. Fails counts as it
// answers, so a wrapper must ask it exactly once per call.
InjectedFault& Fault() { return *InjectedFault::Active(); }
const platform::SystemCalls& Real() { return InjectedFault::Active()->Real(); }

platform::OsResult OpenDirectory(const char* path, platform::DirectoryHandle* opened) {
    if (Fault().Fails(Call::OPEN_DIRECTORY)) {
        *opened = platform::NO_DIRECTORY;
        return platform::OsCode::REFUSED;
    }
    return Real().openDirectory(path, opened);
}
// On an injected failure batch is left as it was, so a caller that went on regardless would see
// the entries of its previous read again.
platform::OsResult ReadBatch(platform::DirectoryHandle directory, platform::DirectoryBatch* batch) {
    if (Fault().Fails(Call::READ_BATCH)) return Fault().Code();
    return Real().readDirectoryBatch(directory, batch);
}
// A failed open also sets the output handle to its "none" value, as the other opening and creating
// wrappers do. Without that the caller could use or close a stale handle.
platform::OsResult OpenChild(platform::DirectoryHandle parent, platform::NameToken name,
                             platform::DirectoryHandle* opened) {
    if (Fault().Fails(Call::OPEN_CHILD)) {
        *opened = platform::NO_DIRECTORY;
        return Fault().Code();
    }
    return Real().openChildDirectory(parent, name, opened);
}
platform::OsResult StatusAt(platform::DirectoryHandle parent, platform::NameToken name, platform::EntryStatus* status) {
    if (Fault().Fails(Call::STATUS_AT)) return Fault().Code();
    return Real().statusAt(parent, name, status);
}
platform::OsResult DirectoryStatus(platform::DirectoryHandle directory, platform::EntryStatus* status) {
    if (Fault().Fails(Call::DIRECTORY_STATUS)) return Fault().Code();
    return Real().directoryStatus(directory, status);
}
// An injected failure leaves the entry in place, because the real removal is not tried.
platform::OsResult RemoveAt(platform::DirectoryHandle parent, platform::NameToken name, int how) {
    if (Fault().Fails(Call::REMOVE_AT)) return Fault().Code();
    return Real().removeAt(parent, name, how);
}
platform::OsResult MakeDirectoryAt(platform::DirectoryHandle parent, platform::NameToken name) {
    if (Fault().Fails(Call::MAKE_DIRECTORY_AT)) return Fault().Code();
    return Real().makeDirectoryAt(parent, name);
}
platform::OsResult OpenFileAt(platform::DirectoryHandle parent, platform::NameToken name,
                              const platform::EntryStatus* expected, platform::FileHandle* opened) {
    if (Fault().Fails(Call::OPEN_FILE_AT)) {
        *opened = platform::NO_FILE;
        return Fault().Code();
    }
    return Real().openFileAt(parent, name, expected, opened);
}
platform::OsResult CreateFileAt(platform::DirectoryHandle parent, platform::NameToken name,
                                platform::FileHandle* created) {
    if (Fault().Fails(Call::CREATE_FILE_AT)) {
        *created = platform::NO_FILE;
        return Fault().Code();
    }
    return Real().createFileAt(parent, name, created);
}
// The failure comes before anything is created, so there is no file to clean up, and created holds
// NO_FILE.
platform::OsResult CreateUnnamedAt(platform::DirectoryHandle parent, uint32_t permissions,
                                   platform::FileHandle* created) {
    if (Fault().Fails(Call::CREATE_UNNAMED_AT)) {
        *created = platform::NO_FILE;
        return Fault().Code();
    }
    return Real().createUnnamedFileAt(parent, permissions, created);
}
platform::OsResult LinkFileAt(platform::FileHandle file, platform::DirectoryHandle parent, platform::NameToken name) {
    if (Fault().Fails(Call::LINK_FILE_AT)) return Fault().Code();
    return Real().linkFileAt(file, parent, name);
}
// Unlike most wrappers, this one does real work before it fails, so the caller has to deal with a
// partly written target. For 1001 bytes, 500 are asked for, as the division rounds down; for 1
// byte, none. The code of that partial copy is dropped in favour of the injected one.
platform::OsResult CopyFileData(platform::FileHandle from, platform::FileHandle to, uint64_t bytes, void* block,
                                size_t blockBytes) {
    if (Fault().Fails(Call::COPY_FILE_DATA)) {
        // Half the bytes made it before the device gave up.
        (void)Real().copyFileData(from, to, bytes / 2, block, blockBytes);
        return Fault().Code();
    }
    return Real().copyFileData(from, to, bytes, block, blockBytes);
}
platform::OsResult SetTimesAt(platform::FileHandle file, const platform::FileTime* creation,
                              const platform::FileTime* access, const platform::FileTime* write) {
    if (Fault().Fails(Call::SET_TIMES_AT)) return Fault().Code();
    return Real().setFileTimesAt(file, creation, access, write);
}
platform::OsResult SetAttributesAt(platform::FileHandle file, uint32_t attributes) {
    if (Fault().Fails(Call::SET_ATTRIBUTES_AT)) return Fault().Code();
    return Real().setFileAttributesAt(file, attributes);
}
platform::OsResult CloseFile(platform::FileHandle file) {
    // The handle is closed all the same: a failing close reports, it does
    // not keep the file open.
    const platform::OsResult code = Real().closeFile(file);
    // Asked after the real close, so the call is counted even when that close failed itself, and
    // an injected code then replaces the real one.
    if (Fault().Fails(Call::CLOSE_FILE)) return Fault().Code();
    return code;
}
platform::OsResult RenameAt(platform::DirectoryHandle fromParent, platform::NameToken from,
                            platform::DirectoryHandle toParent, platform::NameToken to) {
    // A hit leaves both names untouched, as the real rename is not reached.
    if (Fault().Fails(Call::RENAME_AT)) return Fault().Code();
    return Real().renameAt(fromParent, from, toParent, to);
}
// There are two outputs to reset here: the handle becomes NO_DIRECTORY and the bytes of last
// become 0, so nothing from an earlier call passes for a result.
platform::OsResult OpenParentOf(const char* path, platform::DirectoryHandle* parent, platform::NameTokenBuffer* last) {
    if (Fault().Fails(Call::OPEN_PARENT_OF)) {
        *parent = platform::NO_DIRECTORY;
        last->bytes = 0;
        return Fault().Code();
    }
    return Real().openParentOf(path, parent, last);
}
// mountRoot is not written on an injected failure, so its value means something only after a
// success.
platform::OsResult MountBorder(platform::DirectoryHandle directory, bool* mountRoot) {
    if (Fault().Fails(Call::MOUNT_BORDER)) return Fault().Code();
    return Real().mountBorder(directory, mountRoot);
}

platform::OsResult OpenParentDirectory(platform::DirectoryHandle child, uint64_t device, uint64_t identity,
                                       platform::DirectoryHandle* opened) {
    if (Fault().Fails(Call::OPEN_PARENT_DIRECTORY)) {
        *opened = platform::NO_DIRECTORY;
        return Fault().Code();
    }
    return Real().openParentDirectory(child, device, identity, opened);
}

// start and end keep their old values on an injected failure; a caller must check the code before
// using the range.
platform::OsResult FileDataRange(platform::FileHandle file, uint64_t from, uint64_t* start, uint64_t* end) {
    if (Fault().Fails(Call::FILE_DATA_RANGE)) return Fault().Code();
    return Real().fileDataRange(file, from, start, end);
}
platform::OsResult SeekFile(platform::FileHandle file, uint64_t offset) {
    if (Fault().Fails(Call::SEEK_FILE)) return Fault().Code();
    return Real().seekFile(file, offset);
}
platform::OsResult SetFileSize(platform::FileHandle file, uint64_t size) {
    if (Fault().Fails(Call::SET_FILE_SIZE)) return Fault().Code();
    return Real().setFileSize(file, size);
}
platform::OsResult MakeFileSparse(platform::FileHandle file) {
    if (Fault().Fails(Call::MAKE_FILE_SPARSE)) return Fault().Code();
    return Real().makeFileSparse(file);
}
platform::OsResult SetFilePermissions(platform::FileHandle file, uint32_t permissions) {
    if (Fault().Fails(Call::SET_FILE_PERMISSIONS)) return Fault().Code();
    return Real().setFilePermissions(file, permissions);
}
platform::OsResult SetDirectoryPermissions(platform::DirectoryHandle directory, uint32_t permissions) {
    if (Fault().Fails(Call::SET_DIRECTORY_PERMISSIONS)) return Fault().Code();
    return Real().setDirectoryPermissions(directory, permissions);
}

platform::OsResult StatusOfPath(const char* path, platform::EntryStatus* status) {
    if (Fault().Fails(Call::STATUS_OF_PATH)) return Fault().Code();
    return Real().statusOfPath(path, status);
}
// Opens by path instead of by parent and name, and has a Call of its own, so a fault set for
// OPEN_FILE_AT does not hit it.
platform::OsResult OpenFileOfPath(const char* path, const platform::EntryStatus* expected,
                                  platform::FileHandle* opened) {
    if (Fault().Fails(Call::OPEN_FILE_OF_PATH)) {
        *opened = platform::NO_FILE;
        return Fault().Code();
    }
    return Real().openFileOfPath(path, expected, opened);
}
platform::OsResult OpenForWritingAt(platform::DirectoryHandle parent, platform::NameToken name,
                                    const platform::EntryStatus* expected, platform::FileHandle* opened) {
    if (Fault().Fails(Call::OPEN_FOR_WRITING_AT)) {
        *opened = platform::NO_FILE;
        return Fault().Code();
    }
    return Real().openFileForWritingAt(parent, name, expected, opened);
}
platform::OsResult SetEntryAttributesAt(platform::DirectoryHandle parent, platform::NameToken name,
                                        uint32_t attributes) {
    if (Fault().Fails(Call::SET_ENTRY_ATTRIBUTES_AT)) return Fault().Code();
    return Real().setAttributesAt(parent, name, attributes);
}
platform::OsResult OwnerOfFile(platform::FileHandle file, platform::FileOwner* owner) {
    if (Fault().Fails(Call::OWNER_OF_FILE)) return Fault().Code();
    return Real().ownerOfFile(file, owner);
}
platform::OsResult SetFileOwner(platform::FileHandle file, const platform::FileOwner* owner) {
    if (Fault().Fails(Call::SET_FILE_OWNER)) return Fault().Code();
    return Real().setFileOwner(file, owner);
}
platform::OsResult CopyExtendedAttributes(platform::FileHandle from, platform::FileHandle to, bool capabilities) {
    if (Fault().Fails(Call::COPY_EXTENDED_ATTRIBUTES)) return Fault().Code();
    return Real().copyExtendedAttributes(from, to, capabilities);
}
// target is left as it was on an injected failure, not cleared.
platform::OsResult ReadLinkAt(platform::DirectoryHandle parent, platform::NameToken name, std::string* target) {
    if (Fault().Fails(Call::READ_LINK_AT)) return Fault().Code();
    return Real().readLinkAt(parent, name, target);
}
platform::OsResult MakeLinkAt(platform::DirectoryHandle parent, platform::NameToken name, const std::string* target) {
    if (Fault().Fails(Call::MAKE_LINK_AT)) return Fault().Code();
    return Real().makeLinkAt(parent, name, target);
}

}  // namespace

// Separate from the counter's pointer of the same name; null unless a fault object lives, and read
// by the wrappers through Active().
InjectedFault* InjectedFault::active_ = nullptr;

// Every wrapper is installed whichever call was chosen; those for other calls get false from Fails
// and pass straight through. As in HandleCounter, real_ must be copied before the first
// assignment, or the wrappers could end up calling themselves.
InjectedFault::InjectedFault(Call call, int failingCall, int code)
    : real_(platform::Os()), call_(call), failingCall_(failingCall), code_(code) {
    active_ = this;
    scope_->openDirectory = OpenDirectory;
    scope_->readDirectoryBatch = ReadBatch;
    scope_->openChildDirectory = OpenChild;
    scope_->statusAt = StatusAt;
    scope_->directoryStatus = DirectoryStatus;
    scope_->removeAt = RemoveAt;
    scope_->makeDirectoryAt = MakeDirectoryAt;
    scope_->openFileAt = OpenFileAt;
    scope_->createFileAt = CreateFileAt;
    scope_->createUnnamedFileAt = CreateUnnamedAt;
    scope_->linkFileAt = LinkFileAt;
    scope_->copyFileData = CopyFileData;
    scope_->setFileTimesAt = SetTimesAt;
    scope_->setFileAttributesAt = SetAttributesAt;
    scope_->closeFile = CloseFile;
    scope_->renameAt = RenameAt;
    scope_->openParentOf = OpenParentOf;
    scope_->mountBorder = MountBorder;
    scope_->openParentDirectory = OpenParentDirectory;
    scope_->fileDataRange = FileDataRange;
    scope_->seekFile = SeekFile;
    scope_->setFileSize = SetFileSize;
    scope_->makeFileSparse = MakeFileSparse;
    scope_->setFilePermissions = SetFilePermissions;
    scope_->setDirectoryPermissions = SetDirectoryPermissions;
    scope_->statusOfPath = StatusOfPath;
    scope_->openFileOfPath = OpenFileOfPath;
    scope_->openFileForWritingAt = OpenForWritingAt;
    scope_->setAttributesAt = SetEntryAttributesAt;
    scope_->ownerOfFile = OwnerOfFile;
    scope_->setFileOwner = SetFileOwner;
    scope_->copyExtendedAttributes = CopyExtendedAttributes;
    scope_->readLinkAt = ReadLinkAt;
    scope_->makeLinkAt = MakeLinkAt;
}

// From here on Fault() and Real() have no object to refer to, so the code under test must have
// finished its calls by then.
InjectedFault::~InjectedFault() { active_ = nullptr; }

// Counts only the chosen call; others return before calls_ changes. With failingCall_ 3, calls 1
// and 2 pass, the third fails and the fourth passes again.
bool InjectedFault::Fails(Call call) {
    if (call != call_) return false;
    // The increment stands on the left of the "or", so calls_ also grows under EVERY_CALL. The
    // count is at least 1 when compared, so a failingCall_ of 0 never matches and the object
    // merely counts.
    return ++calls_ == failingCall_ || failingCall_ == EVERY_CALL;
}

}  // namespace quorva::testing
