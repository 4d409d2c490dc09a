#include "quorva/engine/copy_walk.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quorva/engine/own_entries.h"
#include "quorva/engine/temporary_name.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

namespace {

// Beyond this many names found taken the destination is not a place to
// write in (a directory someone fills with our names on purpose).
constexpr unsigned TEMPORARY_ATTEMPTS = 100;

// The block copyFileData may use where the system cannot move bytes by
// itself: big enough that a file of a few hundred KiB takes few calls.
constexpr size_t COPY_BLOCK_BYTES = 256 * 1024;

const platform::FileTime* KeptTime(const platform::FileTime& time, const platform::FileTime& write) {
    // A time the file system does not keep becomes the last write, as the
    // single-file copies carry it.
    return time.lowDateTime == 0 && time.highDateTime == 0 ? &write : &time;
}

// Tries the temporary names in turn until one is free: place(name) makes
// or links the file under it, and OS_EXISTS means taken.
template <typename Place>
int UnderTemporaryName(platform::NameTokenBuffer* name, Place place) {
    int code = platform::OS_EXISTS;
    for (unsigned attempt = 0; attempt < TEMPORARY_ATTEMPTS && code == platform::OS_EXISTS; ++attempt) {
        MakeTemporaryName(attempt, name);
        code = place(name->Token());
    }
    return code;
}

// The permission bits a copy is made with: the source's where it keeps
// them, else those of any new file.
uint32_t PermissionsOfCopy(const platform::EntryStatus& status, bool keepAttributes) {
    return keepAttributes ? status.permissions & 0777u : 0666u;
}

// Only the data ranges are read and written: a hole stays a hole in the
// copy (where its file system keeps holes) and costs no reads. The size is
// set last, so that a hole at the end is kept too.
int CopyKeepingHoles(platform::FileHandle source, platform::FileHandle copy, uint64_t size, void* block,
                     size_t blockBytes) {
    auto& os = Os();
    uint64_t start = 0;
    uint64_t end = 0;
    int code = os.fileDataRange(source, 0, &start, &end);
    // Where the system cannot tell the holes, every byte is copied.
    if (code == platform::OS_UNSUPPORTED) return os.copyFileData(source, copy, size, block, blockBytes);
    if (code != platform::OS_OK && code != platform::OS_GONE) return code;
    const int sparse = os.makeFileSparse(copy);
    if (sparse != platform::OS_OK && sparse != platform::OS_UNSUPPORTED) return sparse;
    // OS_GONE of the range call: nothing but a hole to the end.
    while (code == platform::OS_OK && start < size) {
        if (end > size) end = size;
        code = os.seekFile(copy, start);
        // The source ending early (OS_GONE here) is a failure like any.
        if (code == platform::OS_OK) code = os.copyFileData(source, copy, end - start, block, blockBytes);
        if (code != platform::OS_OK) return code;
        if (end < size) code = os.fileDataRange(source, end, &start, &end);
        else start = size;
    }
    if (code != platform::OS_OK && code != platform::OS_GONE) return code;
    return os.setFileSize(copy, size);
}

// Whether the copy may go over what stands under its final name: not over
// a file this same copy placed there (two source names the destination's
// file system folds to one). A name found free is free to take.
int MayTakeName(platform::DirectoryHandle parent, platform::NameToken name, const OwnEntries* own) {
    if (own == nullptr) return platform::OS_OK;
    platform::EntryStatus existing{};
    const int code = Os().statusAt(parent, name, &existing);
    if (code == platform::OS_GONE) return platform::OS_OK;
    if (code != platform::OS_OK) return code;
    return own->MayReplace(existing) ? platform::OS_OK : platform::OS_EXISTS;
}

int CopyData(platform::FileHandle source, platform::FileHandle copy, const platform::EntryStatus& status, void* block,
             size_t blockBytes) {
    if ((status.attributes & platform::ATTRIBUTE_SPARSE) != 0) {
        return CopyKeepingHoles(source, copy, status.size, block, blockBytes);
    }
    return Os().copyFileData(source, copy, status.size, block, blockBytes);
}

}  // namespace

// The copy is written where no one sees it under its final name before it
// is whole: as a file without a name that gets the final name at the end,
// where the system has such files and the name is free; otherwise under a
// temporary name that replaces the final one after the close, so that an
// older file of that name stays whole until then.
int CopyOneFile(platform::DirectoryHandle sourceParent, platform::NameToken name, const platform::EntryStatus& status,
                platform::DirectoryHandle destinationParent, platform::NameToken finalName, bool keepAttributes,
                const OwnEntries* own) {
    auto& os = Os();
    platform::FileHandle source = platform::NO_FILE;
    int code = os.openFileAt(sourceParent, name, &status, &source);
    if (code != platform::OS_OK) return code;

    platform::NameTokenBuffer temporary{};
    platform::FileHandle copy = platform::NO_FILE;
    code = os.createUnnamedFileAt(destinationParent, PermissionsOfCopy(status, keepAttributes), &copy);
    const bool unnamed = code == platform::OS_OK;
    if (code == platform::OS_UNSUPPORTED) {
        code = UnderTemporaryName(
            &temporary, [&](platform::NameToken token) { return os.createFileAt(destinationParent, token, &copy); });
    }
    if (code != platform::OS_OK) {
        (void)os.closeFile(source);
        return code;
    }
    bool temporaryNamed = !unnamed;
    bool finalNamed = false;
    bool nameLookedAt = false;
    thread_local std::vector<uint64_t> block(COPY_BLOCK_BYTES / sizeof(uint64_t));
    code = CopyData(source, copy, status, block.data(), COPY_BLOCK_BYTES);
    if (code == platform::OS_OK) {
        code = os.setFileTimesAt(copy, KeptTime(status.creationTime, status.writeTime),
                                 KeptTime(status.accessTime, status.writeTime), &status.writeTime);
    }
    if (code == platform::OS_OK && keepAttributes && !unnamed) {
        code = os.setFileAttributesAt(copy, status.attributes);
        // After the attributes, which on POSIX touch the write bits alone.
        if (code == platform::OS_OK) code = os.setFilePermissions(copy, PermissionsOfCopy(status, true));
    }
    if (code == platform::OS_OK && unnamed) {
        code = os.linkFileAt(copy, destinationParent, finalName);
        finalNamed = code == platform::OS_OK;
        if (code == platform::OS_EXISTS) {
            code = MayTakeName(destinationParent, finalName, own);
            nameLookedAt = true;
            if (code == platform::OS_OK) {
                code = UnderTemporaryName(&temporary, [&](platform::NameToken token) {
                    return os.linkFileAt(copy, destinationParent, token);
                });
                temporaryNamed = code == platform::OS_OK;
            }
        }
    }
    // What the system held back of the writes is reported at the close.
    const int closed = os.closeFile(copy);
    if (code == platform::OS_OK) code = closed;
    (void)os.closeFile(source);
    if (finalNamed) {
        if (code != platform::OS_OK) {
            (void)os.removeAt(destinationParent, finalName, platform::REMOVE_ENTRY | platform::REMOVE_FORCED);
        }
        return code;
    }
    if (code == platform::OS_OK && !nameLookedAt) code = MayTakeName(destinationParent, finalName, own);
    if (code == platform::OS_OK) code = os.renameAt(destinationParent, temporary.Token(), destinationParent, finalName);
    if (code != platform::OS_OK && temporaryNamed) {
        (void)os.removeAt(destinationParent, temporary.Token(), platform::REMOVE_ENTRY | platform::REMOVE_FORCED);
    }
    return code;
}

namespace {

class CopyVisitor : public TreeVisitor {
public:
    CopyVisitor(platform::DirectoryHandle sourceRoot, CopyDestination& destination, const CopyOptions& options,
                CopyCounts* counts)
        : sourceRoot_(sourceRoot), destination_(destination), options_(options), counts_(counts) {}

    ~CopyVisitor() override {
        chain_.reset();
        if (root_ != platform::NO_DIRECTORY) Os().closeDirectory(root_);
    }

    WalkStep Before(const WalkEntry& entry) override {
        if (IsEnterable(entry)) {
            SourceDirectory directory{std::string(static_cast<const char*>(entry.token.data), entry.token.bytes),
                                      PRIVATE_DIRECTORY};
            bool leftOut = false;
            WalkStep step = WalkStep::GO_ON;
            if (options_.keepAttributes || options_.leftOut != nullptr) {
                platform::EntryStatus status{};
                const int code = Os().statusAt(entry.parent, entry.token, &status);
                if (code == platform::OS_OK) {
                    directory.permissions = status.permissions;
                    leftOut = options_.leftOut != nullptr && status.device == options_.leftOut->device &&
                              status.identity == options_.leftOut->identity;
                } else {
                    // Its copy stays private: the bits it should get are not known.
                    step = Fail(code);
                }
            }
            sourcePath_.push_back(std::move(directory));
            return leftOut ? WalkStep::SKIP : step;
        }
        if (entry.kind != platform::LISTED_FILE) {
            ++counts_->directoryLinks;
            return WalkStep::GO_ON;
        }
        if (options_.matches && !options_.matches(entry.name)) return WalkStep::GO_ON;
        if ((entry.flags & platform::LISTED_LINK) != 0) {
            ++counts_->fileLinks;
        } else if ((entry.flags & platform::LISTED_SPECIAL) != 0) {
            ++counts_->special;
        } else {
            const int code = CopyFile(entry);
            if (code == platform::OS_OK) ++counts_->copied;
            else if (code != PASSED_OVER) return Fail(code);
        }
        return WalkStep::GO_ON;
    }

    WalkStep After(const WalkEntry&) override {
        sourcePath_.pop_back();
        if (chain_ && chain_->Depth() > sourcePath_.size()) {
            const int code = LeaveLevel();
            if (code != platform::OS_OK) return Fail(code);
        }
        return WalkStep::GO_ON;
    }

    void Trouble(const WalkEntry& entry, WalkTrouble, int) override {
        // The root's own read is the caller's to judge as well; any
        // directory not walked in full leaves files uncopied.
        (void)entry;
        ++counts_->unreadable;
    }

    // The directories still open below the destination, and the root, get
    // their modes: after the last file, or where the copy stopped.
    void Finish() {
        if (!chain_) return;
        int code = platform::OS_OK;
        while (chain_->Depth() > 0) {
            const int left = LeaveLevel();
            if (code == platform::OS_OK) code = left;
        }
        if (code == platform::OS_OK && rootMade_) code = Os().setDirectoryPermissions(root_, rootPermissions_);
        if (code != platform::OS_OK) (void)Fail(code);
    }

private:
    // A directory the copy makes is its owner's alone until it is filled.
    static constexpr uint32_t PRIVATE_DIRECTORY = 0700;
    // A file the caller's rule passes over: neither copied nor failed.
    static constexpr int PASSED_OVER = -1;

    struct SourceDirectory {
        std::string token;
        uint32_t permissions;
    };

    WalkStep Fail(int code) {
        ++counts_->failed;
        if (counts_->firstFailure == platform::OS_OK) counts_->firstFailure = code;
        if (!options_.stopAtFailure || counts_->stopped) return WalkStep::GO_ON;
        counts_->stopped = true;
        return WalkStep::STOP;
    }

    int CopyFile(const WalkEntry& entry) {
        platform::EntryStatus status{};
        int code = Os().statusAt(entry.parent, entry.token, &status);
        if (code != platform::OS_OK) return code;
        // Swapped for a link, a pipe or a directory since the read.
        if (status.kind != platform::LISTED_FILE ||
            (status.flags & (platform::LISTED_LINK | platform::LISTED_SPECIAL))) {
            return platform::OS_WRONG_KIND;
        }
        if (options_.passes && !options_.passes(entry, status)) return PASSED_OVER;
        platform::DirectoryHandle target = platform::NO_DIRECTORY;
        code = Destination(&target);
        if (code != platform::OS_OK) return code;
        OwnEntries& own = own_.back();
        code = CopyOneFile(entry.parent, entry.token, status, target, entry.token, options_.keepAttributes, &own);
        if (code == platform::OS_OK && own.KeepsIdentities()) {
            // In a directory that holds files of others, the copy's own are
            // told by identity: one that cannot be read could be replaced by
            // a later name of the same fold, so it counts as not copied.
            platform::EntryStatus placed{};
            code = Os().statusAt(target, entry.token, &placed);
            if (code == platform::OS_OK) own.Add(placed);
        }
        return code;
    }

    // Leaves the deepest destination level, giving it its mode first when
    // the copy made it.
    int LeaveLevel() {
        int code = platform::OS_OK;
        const size_t level = chain_->Depth() - 1;
        if (made_[level]) {
            platform::DirectoryHandle directory = platform::NO_DIRECTORY;
            code = chain_->Current(&directory);
            if (code == platform::OS_OK) code = Os().setDirectoryPermissions(directory, madePermissions_[level]);
        }
        chain_->Leave();
        made_.pop_back();
        madePermissions_.pop_back();
        own_.pop_back();
        return code;
    }

    // The directory just entered, and how the copy came to it. One it made
    // notes its identity in the level above (where that holds others'
    // entries too). An existing one this copy made before, for a source
    // directory whose name the file system folds to the same, counts as
    // made: the two merge, and it is private again while the second fills it.
    int NoteDirectory(bool* made, OwnEntries::Kind* kind) {
        OwnEntries& above = own_.back();
        *kind = OwnEntries::MADE;
        if (*made && !above.KeepsIdentities()) return platform::OS_OK;
        platform::DirectoryHandle entered = platform::NO_DIRECTORY;
        int code = chain_->Current(&entered);
        if (code != platform::OS_OK) return code;
        if (above.KeepsIdentities()) {
            platform::EntryStatus status{};
            code = Os().directoryStatus(entered, &status);
            if (code != platform::OS_OK) return code;
            if (*made) {
                above.Add(status);
                return platform::OS_OK;
            }
            // Someone else's directory: used as it stands.
            if (!above.Holds(status)) {
                *kind = above.EnterFound(status) ? OwnEntries::FOUND : OwnEntries::FOUND_AGAIN;
                return platform::OS_OK;
            }
        } else if (above.Of() == OwnEntries::FOUND_AGAIN) {
            // Whether the first time made it or found it is not known.
            *kind = OwnEntries::FOUND_AGAIN;
            return platform::OS_OK;
        }
        *made = true;
        return options_.keepAttributes ? Os().setDirectoryPermissions(entered, PRIVATE_DIRECTORY) : platform::OS_OK;
    }

    int OpenRoot() {
        int code = destination_.Open(&root_);
        if (code != platform::OS_OK) {
            root_ = platform::NO_DIRECTORY;
            return code;
        }
        chain_ = std::make_unique<HandleChain>(root_, options_.openLevels);
        own_.emplace_back(destination_.MadeByOpen() ? OwnEntries::MADE : OwnEntries::FOUND);
        rootMade_ = options_.keepAttributes && destination_.MadeByOpen();
        if (!rootMade_) return platform::OS_OK;
        // The source root's bits go to a root made for the copy, as cp -r
        // gives them to the directory it makes.
        platform::EntryStatus source{};
        code = Os().directoryStatus(sourceRoot_, &source);
        rootPermissions_ = code == platform::OS_OK ? source.permissions : PRIVATE_DIRECTORY;
        return Os().setDirectoryPermissions(root_, PRIVATE_DIRECTORY);
    }

    // The destination directory of the source directory the walk stands in,
    // made (and the levels above it) as the first file for it comes.
    int Destination(platform::DirectoryHandle* target) {
        if (!chain_) {
            const int code = OpenRoot();
            if (code != platform::OS_OK) return code;
        }
        while (chain_->Depth() < sourcePath_.size()) {
            const SourceDirectory& source = sourcePath_[chain_->Depth()];
            const platform::NameToken token{source.token.data(), static_cast<uint16_t>(source.token.size())};
            platform::DirectoryHandle parent = platform::NO_DIRECTORY;
            int code = chain_->Current(&parent);
            if (code != platform::OS_OK) return code;
            code = Os().makeDirectoryAt(parent, token);
            if (code != platform::OS_OK && code != platform::OS_EXISTS) return code;
            bool made = code == platform::OS_OK;
            // An existing entry is used only when it is a directory: a link
            // there is never entered.
            code = chain_->Enter(token);
            if (code != platform::OS_OK) return code;
            OwnEntries::Kind kind = OwnEntries::MADE;
            code = NoteDirectory(&made, &kind);
            if (code != platform::OS_OK) {
                chain_->Leave();
                return code;
            }
            own_.emplace_back(kind);
            made_.push_back(made);
            // Without the attributes kept, the bits of any new directory.
            madePermissions_.push_back(options_.keepAttributes ? source.permissions : 0777u);
        }
        return chain_->Current(target);
    }

    platform::DirectoryHandle sourceRoot_;
    CopyDestination& destination_;
    const CopyOptions& options_;
    CopyCounts* counts_;
    platform::DirectoryHandle root_ = platform::NO_DIRECTORY;
    bool rootMade_ = false;
    uint32_t rootPermissions_ = PRIVATE_DIRECTORY;
    std::unique_ptr<HandleChain> chain_;
    std::vector<SourceDirectory> sourcePath_;  // the source directories entered
    // Per destination level open in the chain: made by this copy, and the
    // bits it gets when left.
    std::vector<bool> made_;
    std::vector<uint32_t> madePermissions_;
    // What the copy placed, per destination level from the root on.
    std::vector<OwnEntries> own_;
};

bool NameBefore(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

}  // namespace

CopyCounts CopyInside(platform::DirectoryHandle sourceRoot, CopyDestination& destination, const CopyOptions& options) {
    CopyCounts counts;
    {
        CopyVisitor visitor(sourceRoot, destination, options, &counts);
        WalkOptions walk;
        walk.openLevels = options.openLevels;
        // Of names the destination folds to one, the first in byte order is
        // kept, whatever order the directory reads in.
        walk.directoryBefore = NameBefore;
        walk.fileBefore = NameBefore;
        // Each file is looked at again right before it is opened.
        walk.kindsOnly = true;
        WalkTree(sourceRoot, visitor, walk);
        visitor.Finish();
    }
    return counts;
}

}  // namespace quorva::engine
