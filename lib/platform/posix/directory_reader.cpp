// POSIX backend: generic UNIX code only.
//
// Batch reads for tree walks: a directory is an open descriptor, read with
// getdents64 straight into the caller's buffer, whose entries are turned into
// the library's records in place (a record is never longer than the entry it
// comes from). Directories are known by the read's type field without a
// status call; every other entry gets one status read that does not follow
// links, so a link counts its own size, and that same read tells links,
// pipes, sockets and devices apart. The reads of one getdents64 chunk go to
// the kernel together where it takes batches (status_ring.h). A read for
// kinds only spares the status wherever the type field tells the kind and no
// link is to be classified. Descriptors are opened relative to their parent,
// so neither depth nor path length is limited by PATH_MAX.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "quorva/platform/backend.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/posix/name_token.h"
#include "quorva/platform/posix/native_path.h"
#include "quorva/platform/posix/open_in_pieces.h"
#include "quorva/platform/posix/read_only_mode.h"
#include "quorva/platform/posix/status_ring.h"

namespace quorva::platform::backend {

namespace {

OsResult OpenFailure() {
    const int error = errno;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return posix::FailureOfError(OsCode::GONE, error);
    default: return posix::FailureOfError(OsCode::REFUSED, error);
    }
}

OsResult Opened(int descriptor, DirectoryHandle* opened) {
    if (descriptor < 0) {
        *opened = NO_DIRECTORY;
        return OpenFailure();
    }
    *opened = static_cast<DirectoryHandle>(descriptor);
    return OsCode::OK;
}

// Bytes of the record that replaces an entry of this name.
size_t RecordLength(const char* name) { return (sizeof(ListedEntry) + std::strlen(name) + 1 + 7) & ~size_t{7}; }

// Whether the read's type field alone tells what the record needs.
bool NeedsStatus(const struct dirent64* found, bool kindsOnly) {
    if (found->d_type == DT_DIR) return false;
    return !(kindsOnly && found->d_type != DT_LNK && found->d_type != DT_UNKNOWN);
}

// Kind and size of one entry, with its status read beforehand where
// NeedsStatus asked for one. False with errno ENOENT for an entry that went
// away since the read, false with another errno for one that cannot be
// examined.
bool Classify(int directory, const struct dirent64* found, bool kindsOnly, const posix::NameStatus* status,
              ListedEntry* record) {
    record->size = 0;
    if (found->d_type == DT_DIR) {
        record->kind = LISTED_DIRECTORY;
        return true;
    }
    if (!NeedsStatus(found, kindsOnly)) {
        record->kind = LISTED_FILE;
        if (found->d_type != DT_REG) record->flags = LISTED_SPECIAL;
        return true;
    }
    if (status->error != 0) {
        errno = status->error;
        return false;
    }
    struct stat info;
    info.st_mode = static_cast<mode_t>(status->mode);
    info.st_size = static_cast<off_t>(status->size);
    if (S_ISDIR(info.st_mode)) {
        record->kind = LISTED_DIRECTORY;
    } else if (S_ISLNK(info.st_mode)) {
        // A link is never entered; one that leads to a directory stands for
        // that directory and has no size, any other counts as itself.
        struct stat target;
        const bool toDirectory = fstatat(directory, found->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        record->kind = toDirectory ? LISTED_DIRECTORY_LINK : LISTED_FILE;
        record->flags = LISTED_LINK;
        record->size = toDirectory ? 0 : static_cast<uint64_t>(info.st_size);
    } else {
        record->kind = LISTED_FILE;
        // A pipe, socket or device is never opened, but what its status
        // says of its size still counts.
        if (!S_ISREG(info.st_mode)) record->flags = LISTED_SPECIAL;
        if (posix::IsReadOnlyMode(info.st_mode)) record->flags |= LISTED_READ_ONLY;
        record->size = static_cast<uint64_t>(info.st_size);
    }
    return true;
}

}  // namespace

OsResult OpenDirectory(const char* path, DirectoryHandle* opened) {
    std::string native;
    if (!posix::NativePath(path, &native)) {
        *opened = NO_DIRECTORY;
        return OsCode::GONE;
    }
    if (native.empty()) native = ".";
    // "<dir>/." needs search permission as well as read permission, as the
    // directory search does.
    native += native.back() == '/' ? "." : "/.";
    return Opened(posix::OpenInPieces(AT_FDCWD, native, 0), opened);
}

OsResult ReadDirectoryBatch(DirectoryHandle directory, DirectoryBatch* batch) {
    const int descriptor = static_cast<int>(directory);
    char* buffer = static_cast<char*>(batch->buffer);
    batch->used = 0;
    batch->count = 0;
    while (batch->count == 0) {
        const ssize_t read = getdents64(descriptor, buffer, batch->capacity);
        if (read < 0) return posix::ResultOfError(errno);
        if (read == 0) return OsCode::OK;
        // The status of every entry that needs one, read together before
        // the records are laid out (the names are still where the read put
        // them). The lists hold one chunk's entries at most.
        thread_local std::vector<const char*> names;
        thread_local std::vector<posix::NameStatus> statuses;
        // The kernel aligns its entries to 8 bytes, so a record never
        // outgrows the entry it replaces. An emulator may align them to 4
        // (qemu-user for a 32-bit program): then the chunk is laid out from
        // a copy, and what does not fit the buffer is read again next time.
        thread_local std::vector<char> copy;
        const char* source = buffer;
        bool outgrows = false;
        for (size_t in = 0; in < static_cast<size_t>(read);) {
            const auto* found = reinterpret_cast<const struct dirent64*>(buffer + in);
            outgrows = outgrows || RecordLength(found->d_name) > found->d_reclen;
            in += found->d_reclen;
        }
        if (outgrows) {
            copy.assign(buffer, buffer + read);
            source = copy.data();
        }
        names.clear();
        for (size_t in = 0; in < static_cast<size_t>(read);) {
            const auto* found = reinterpret_cast<const struct dirent64*>(source + in);
            if (!IsDotOrDotDot(found->d_name) && NeedsStatus(found, batch->kindsOnly)) names.push_back(found->d_name);
            in += found->d_reclen;
        }
        statuses.resize(names.size());
        posix::DirectoryNumbers own;
        const bool asksOwn = batch->wantsIdentity && !batch->identityRead;
        posix::StatusOfNames(descriptor, names.data(), names.size(), statuses.data(), batch->statusReads,
                             asksOwn ? &own : nullptr);
        if (asksOwn && own.read) {
            batch->identityRead = true;
            batch->device = own.device;
            batch->identity = own.identity;
        }
        size_t asked = 0;
        size_t out = 0;
        off_t after = 0;  // where the entries laid out so far end in the directory
        for (size_t in = 0; in < static_cast<size_t>(read);) {
            const auto* found = reinterpret_cast<const struct dirent64*>(source + in);
            const size_t entryLength = found->d_reclen;
            const char* name = found->d_name;
            if (out + RecordLength(name) > batch->capacity) {
                // Only from a copy, never at the first entry (the buffer
                // holds the longest name): the rest comes with the next read.
                lseek(descriptor, after, SEEK_SET);
                break;
            }
            after = static_cast<off_t>(found->d_off);
            if (!IsDotOrDotDot(name)) {
                ListedEntry record;
                std::memset(&record, 0, sizeof(record));
                const posix::NameStatus* status = nullptr;
                if (NeedsStatus(found, batch->kindsOnly)) status = &statuses[asked++];
                bool keep = Classify(descriptor, found, batch->kindsOnly, status, &record);
                if (!keep && errno != ENOENT && batch->keepsUnread) {
                    // One entry that cannot be examined (EIO from a failing
                    // drive) takes nothing from its neighbours.
                    record.kind = LISTED_UNREAD;
                    record.size = static_cast<uint64_t>(errno);
                    keep = true;
                }
                if (keep) {
                    const size_t nameLength = std::strlen(name);
                    record.length = static_cast<uint16_t>(RecordLength(name));
                    // The name's bytes are the token: no POSIX name holds a
                    // byte that would need translating.
                    record.tokenOffset = static_cast<uint16_t>(sizeof(ListedEntry));
                    record.tokenBytes = static_cast<uint16_t>(nameLength);
                    // The record ends no later than the entry it replaces,
                    // and the name moves towards the front: memmove first.
                    std::memmove(buffer + out + sizeof(ListedEntry), name, nameLength + 1);
                    std::memcpy(buffer + out, &record, sizeof(record));
                    out += record.length;
                    ++batch->count;
                } else if (errno != ENOENT) {
                    return posix::ResultOfError(errno);
                }
            }
            in += entryLength;
        }
        batch->used = out;
    }
    batch->wantsIdentity = false;
    return OsCode::OK;
}

void CloseDirectory(DirectoryHandle directory) {
    if (directory != NO_DIRECTORY) close(static_cast<int>(directory));
}

}  // namespace quorva::platform::backend
