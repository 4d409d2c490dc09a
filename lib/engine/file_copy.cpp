#include "quorva/engine/file_copy.h"

#include <vector>

#include "quorva/engine/pending_copy.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

namespace {

// The block copyFileData may use where the system cannot move bytes by
// itself: big enough that a file of a few hundred KiB takes few calls.
constexpr size_t COPY_BLOCK_BYTES = size_t{256} * 1024;

// The bits of any new file, for the tree copies without attributes.
constexpr uint32_t NEW_FILE_BITS = 0666;
// A copy whose owner and mode are given after its bytes is its owner's
// alone until then.
constexpr uint32_t PRIVATE_FILE_BITS = 0600;
constexpr uint32_t OWNER_WRITE = 0200;

const platform::FileTime* KeptTime(const platform::FileTime& time, const platform::FileTime& write) {
    // A time the file system does not keep becomes the last write, as the
    // single-file copies carry it.
    return time.lowDateTime == 0 && time.highDateTime == 0 ? &write : &time;
}

// Only the data ranges are read and written: a hole stays a hole in the
// copy (where its file system keeps holes) and costs no reads. The size is
// set last, so that a hole at the end is kept too.
platform::OsResult CopyKeepingHoles(platform::FileHandle source, platform::FileHandle copy, uint64_t size, void* block,
                                    size_t blockBytes) {
    auto& os = Os();
    uint64_t start = 0;
    uint64_t end = 0;
    platform::OsResult code = os.fileDataRange(source, 0, &start, &end);
    // Where the system cannot tell the holes, every byte is copied.
    if (code == platform::OsCode::UNSUPPORTED) return os.copyFileData(source, copy, size, block, blockBytes);
    if (code != platform::OsCode::OK && code != platform::OsCode::GONE) return code;
    const platform::OsResult sparse = os.makeFileSparse(copy);
    if (sparse != platform::OsCode::OK && sparse != platform::OsCode::UNSUPPORTED) return sparse;
    // OsCode::GONE of the range call: nothing but a hole to the end.
    while (code == platform::OsCode::OK && start < size) {
        if (end > size) end = size;
        code = os.seekFile(copy, start);
        // The source ending early (OsCode::GONE here) is a failure like any.
        if (code == platform::OsCode::OK) code = os.copyFileData(source, copy, end - start, block, blockBytes);
        if (code != platform::OsCode::OK) return code;
        if (end < size) code = os.fileDataRange(source, end, &start, &end);
        else start = size;
    }
    if (code != platform::OsCode::OK && code != platform::OsCode::GONE) return code;
    return os.setFileSize(copy, size);
}

platform::OsResult CopyData(platform::FileHandle source, platform::FileHandle copy, const platform::EntryStatus& status,
                            const FileCopyRules& rules) {
    thread_local std::vector<uint64_t> own(COPY_BLOCK_BYTES / sizeof(uint64_t));
    void* block = rules.block != nullptr ? rules.block : own.data();
    const size_t blockBytes = rules.block != nullptr ? rules.blockBytes : COPY_BLOCK_BYTES;
    if ((status.attributes & platform::ATTRIBUTE_SPARSE) != 0) {
        return CopyKeepingHoles(source, copy, status.size, block, blockBytes);
    }
    return Os().copyFileData(source, copy, status.size, block, blockBytes);
}

// What the copy gets beside its bytes, in this order: the owner before the
// mode (a change of owner drops set-ID bits), the extended attributes after
// both, the times, and the attribute word last but for the permission bits
// (on POSIX the word touches the write bits alone).
struct Extras {
    const platform::FileOwner* owner = nullptr;  // given with its mode
    bool moved = false;  // the extended attributes go along
    uint32_t bits = NEW_FILE_BITS;  // the copy's permission bits where no owner is given
    bool setBits = false;
    const platform::EntryStatus* olderWord = nullptr;  // a replaced file's attribute word, kept
};

platform::OsResult Fill(platform::FileHandle source, const platform::EntryStatus& status, PendingCopy& pending,
                        const FileCopyRules& rules, const Extras& extras) {
    auto& os = Os();
    const platform::FileHandle copy = pending.File();
    platform::OsResult code = CopyData(source, copy, status, rules);
    if (code != platform::OsCode::OK) return code;
    if (extras.owner != nullptr && !pending.InPlace()) {
        code = os.setFileOwner(copy, extras.owner);
        const bool kept = code == platform::OsCode::OK;
        // An owner the caller may not give is not kept: the bits went.
        if (code != platform::OsCode::OK && code != platform::OsCode::REFUSED && code != platform::OsCode::UNSUPPORTED)
            return code;
        if (extras.moved) {
            code = os.copyExtendedAttributes(source, copy, kept);
            if (code != platform::OsCode::OK) return code;
        }
    }
    if (rules.keepTimes) {
        code = os.setFileTimesAt(copy, KeptTime(status.creationTime, status.writeTime),
                                 KeptTime(status.accessTime, status.writeTime), &status.writeTime);
        if (code != platform::OsCode::OK) return code;
    }
    if (pending.Unnamed()) return platform::OsCode::OK;
    if (rules.keepAttributes) {
        code = os.setFileAttributesAt(copy, status.attributes);
    } else if (extras.olderWord != nullptr) {
        code = os.setFileAttributesAt(copy, extras.olderWord->attributes);
    }
    if (code == platform::OsCode::OK && extras.setBits && !pending.InPlace()) {
        code = os.setFilePermissions(copy, extras.bits);
    }
    return code;
}

// Whether the copy may go over what stands under its final name: not over
// a file this same copy placed there (two source names the destination's
// file system folds to one). A name found free is free to take.
platform::OsResult NotOwnWork(platform::DirectoryHandle parent, platform::NameToken name, const OwnEntries* own) {
    if (own == nullptr) return platform::OsCode::OK;
    platform::EntryStatus existing{};
    const platform::OsResult code = Os().statusAt(parent, name, &existing);
    if (code == platform::OsCode::GONE) return platform::OsCode::OK;
    if (code != platform::OsCode::OK) return code;
    return own->MayReplace(existing) ? platform::OsCode::OK : platform::OsCode::EXISTS;
}

// What a single-file copy may replace: nothing, a link (as a name) or a
// regular file; never a directory, pipe, socket or device.
platform::OsResult Replaceable(const platform::EntryStatus& existing, const FileCopyRules& rules) {
    if (!rules.replace) return platform::OsCode::EXISTS;
    if ((existing.flags & platform::LISTED_LINK) != 0) return platform::OsCode::OK;
    if (existing.kind != platform::LISTED_FILE || (existing.flags & platform::LISTED_SPECIAL) != 0) {
        return platform::OsCode::WRONG_KIND;
    }
    if (!rules.replaceReadOnly && (existing.attributes & platform::ATTRIBUTE_READONLY) != 0)
        return platform::OsCode::REFUSED;
    return platform::OsCode::OK;
}

// The owner, group and mode of the regular file that stands under name
// (still the object older describes), through a handle of its own.
bool OwnerOfOlder(platform::DirectoryHandle parent, platform::NameToken name, const platform::EntryStatus& older,
                  platform::FileOwner* owner) {
    auto& os = Os();
    platform::OwnedFile file;
    if (os.openFileAt(parent, name, &older, file.Receive()) != platform::OsCode::OK) return false;
    return os.ownerOfFile(file.Get(), owner) == platform::OsCode::OK;
}

}  // namespace

platform::OsResult CopyFileInto(platform::FileHandle source, const platform::EntryStatus& status,
                                platform::DirectoryHandle destinationParent, platform::NameToken finalName,
                                const FileCopyRules& rules) {
    auto& os = Os();
    platform::EntryStatus older{};
    platform::OsResult code = os.statusAt(destinationParent, finalName, &older);
    bool olderFile = false;
    if (code == platform::OsCode::OK) {
        code = Replaceable(older, rules);
        if (code != platform::OsCode::OK) return code;
        olderFile = (older.flags & platform::LISTED_LINK) == 0;
        // Writing the copy would empty the source itself.
        if (olderFile && platform::SameObject(older, status)) return platform::OsCode::WRONG_KIND;
    } else if (code != platform::OsCode::GONE) {
        return code;
    }

    Extras extras;
    platform::FileOwner owner{};
    extras.bits = status.permissions & 0777u;
    if (!rules.keepAttributes) extras.bits |= OWNER_WRITE;
    if (rules.owner == CopyOwner::SOURCE_OWNER) {
        extras.moved = true;
        if (os.ownerOfFile(source, &owner) == platform::OsCode::OK) extras.owner = &owner;
    } else if (rules.owner == CopyOwner::OLDER_FILE && olderFile) {
        extras.olderWord = &older;
        if (OwnerOfOlder(destinationParent, finalName, older, &owner)) {
            // Never a set-ID program made of other bytes than its own.
            owner.mode &= 0777u;
            extras.owner = &owner;
        } else {
            extras.bits = older.permissions & 0777u;
        }
    }
    extras.setBits = extras.owner == nullptr;

    PendingCopy pending(destinationParent);
    code = pending.Create(extras.owner != nullptr ? PRIVATE_FILE_BITS : extras.bits);
    if (code == platform::OsCode::REFUSED && rules.writeInPlace && olderFile) {
        // A read-only older file replaced where it stands is made writable
        // first, as the copy's own attributes follow.
        code = platform::OsCode::OK;
        if ((older.attributes & platform::ATTRIBUTE_READONLY) != 0) {
            code = os.setAttributesAt(destinationParent, finalName, older.attributes & ~platform::ATTRIBUTE_READONLY);
        }
        if (code == platform::OsCode::OK) code = pending.OpenInPlace(finalName, older);
    }
    if (code != platform::OsCode::OK) return code;
    code = Fill(source, status, pending, rules, extras);
    if (code != platform::OsCode::OK) return code;
    // Looked at again right before the name is taken: what was swapped in
    // meanwhile is judged as what stood there first.
    return pending.Name(
        finalName,
        [&rules](platform::DirectoryHandle parent, platform::NameToken name) -> platform::OsResult {
            platform::EntryStatus existing{};
            const platform::OsResult looked = Os().statusAt(parent, name, &existing);
            if (looked == platform::OsCode::GONE) return platform::OsCode::OK;
            return looked != platform::OsCode::OK ? looked : Replaceable(existing, rules);
        },
        rules.replaceReadOnly);
}

platform::OsResult CopyOneFile(platform::DirectoryHandle sourceParent, platform::NameToken name,
                               const platform::EntryStatus& status, platform::DirectoryHandle destinationParent,
                               platform::NameToken finalName, bool keepAttributes, const OwnEntries* own) {
    auto& os = Os();
    platform::OwnedFile source;
    platform::OsResult code = os.openFileAt(sourceParent, name, &status, source.Receive());
    if (code != platform::OsCode::OK) return code;
    FileCopyRules rules;
    rules.keepAttributes = keepAttributes;
    Extras extras;
    // The source's bits where its attributes are kept, else those of any
    // new file.
    extras.bits = keepAttributes ? status.permissions & 0777u : NEW_FILE_BITS;
    extras.setBits = keepAttributes;
    // The pending copy goes (named or taken away) before the source, which
    // was only read: its close reports nothing that counts.
    PendingCopy pending(destinationParent);
    code = pending.Create(extras.bits);
    if (code == platform::OsCode::OK) code = Fill(source.Get(), status, pending, rules, extras);
    if (code != platform::OsCode::OK) return code;
    return pending.Name(
        finalName,
        [own](platform::DirectoryHandle parent, platform::NameToken taken) { return NotOwnWork(parent, taken, own); },
        false);
}

}  // namespace quorva::engine
