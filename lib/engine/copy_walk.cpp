#include "engine/copy_walk.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/temporary_name.h"
#include "platform/system_calls.h"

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

}  // namespace

// The copy is written where no one sees it under its final name before it
// is whole: as a file without a name that gets the final name at the end,
// where the system has such files and the name is free; otherwise under a
// temporary name that replaces the final one after the close, so that an
// older file of that name stays whole until then.
int CopyOneFile(platform::DirectoryHandle sourceParent, platform::NameToken name, const platform::EntryStatus& status,
                platform::DirectoryHandle destinationParent, platform::NameToken finalName, bool keepAttributes) {
    auto& os = Os();
    platform::FileHandle source = platform::NO_FILE;
    int code = os.openFileAt(sourceParent, name, &status, &source);
    if (code != platform::OS_OK) return code;

    platform::NameTokenBuffer temporary{};
    platform::FileHandle copy = platform::NO_FILE;
    code = os.createUnnamedFileAt(destinationParent, keepAttributes ? status.attributes : platform::ATTRIBUTE_NORMAL,
                                  &copy);
    const bool unnamed = code == platform::OS_OK;
    if (code == platform::OS_UNSUPPORTED) {
        code = UnderTemporaryName(&temporary, [&](platform::NameToken token) {
            return os.createFileAt(destinationParent, token, &copy);
        });
    }
    if (code != platform::OS_OK) {
        (void)os.closeFile(source);
        return code;
    }
    bool temporaryNamed = !unnamed;
    bool finalNamed = false;
    thread_local std::vector<uint64_t> block(COPY_BLOCK_BYTES / sizeof(uint64_t));
    code = os.copyFileData(source, copy, status.size, block.data(), COPY_BLOCK_BYTES);
    if (code == platform::OS_OK) {
        code = os.setFileTimesAt(copy, KeptTime(status.creationTime, status.writeTime),
                                 KeptTime(status.accessTime, status.writeTime), &status.writeTime);
    }
    if (code == platform::OS_OK && keepAttributes && !unnamed) code = os.setFileAttributesAt(copy, status.attributes);
    if (code == platform::OS_OK && unnamed) {
        code = os.linkFileAt(copy, destinationParent, finalName);
        finalNamed = code == platform::OS_OK;
        if (code == platform::OS_EXISTS) {
            code = UnderTemporaryName(&temporary, [&](platform::NameToken token) {
                return os.linkFileAt(copy, destinationParent, token);
            });
            temporaryNamed = code == platform::OS_OK;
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
    if (code == platform::OS_OK) code = os.renameAt(destinationParent, temporary.Token(), destinationParent, finalName);
    if (code != platform::OS_OK && temporaryNamed) {
        (void)os.removeAt(destinationParent, temporary.Token(), platform::REMOVE_ENTRY | platform::REMOVE_FORCED);
    }
    return code;
}

namespace {

class CopyVisitor : public TreeVisitor {
public:
    CopyVisitor(CopyDestination& destination, const CopyOptions& options, CopyCounts* counts)
        : destination_(destination), options_(options), counts_(counts) {}

    ~CopyVisitor() override {
        chain_.reset();
        if (root_ != platform::NO_DIRECTORY) Os().closeDirectory(root_);
    }

    WalkStep Before(const WalkEntry& entry) override {
        if (IsEnterable(entry)) {
            sourcePath_.emplace_back(static_cast<const char*>(entry.token.data), entry.token.bytes);
            return WalkStep::GO_ON;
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
            else return Fail(code);
        }
        return WalkStep::GO_ON;
    }

    WalkStep After(const WalkEntry&) override {
        sourcePath_.pop_back();
        if (chain_ && chain_->Depth() > sourcePath_.size()) chain_->Leave();
        return WalkStep::GO_ON;
    }

    void Trouble(const WalkEntry& entry, WalkTrouble, int) override {
        // The root's own read is the caller's to judge as well; any
        // directory not walked in full leaves files uncopied.
        (void)entry;
        ++counts_->unreadable;
    }

private:
    WalkStep Fail(int code) {
        ++counts_->failed;
        if (counts_->firstFailure == platform::OS_OK) counts_->firstFailure = code;
        if (!options_.stopAtFailure) return WalkStep::GO_ON;
        counts_->stopped = true;
        return WalkStep::STOP;
    }

    int CopyFile(const WalkEntry& entry) {
        platform::EntryStatus status{};
        int code = Os().statusAt(entry.parent, entry.token, &status);
        if (code != platform::OS_OK) return code;
        // Swapped for a link, a pipe or a directory since the read.
        if (status.kind != platform::LISTED_FILE || (status.flags & (platform::LISTED_LINK | platform::LISTED_SPECIAL))) {
            return platform::OS_WRONG_KIND;
        }
        platform::DirectoryHandle target = platform::NO_DIRECTORY;
        code = Destination(&target);
        if (code != platform::OS_OK) return code;
        return CopyOneFile(entry.parent, entry.token, status, target, entry.token, options_.keepAttributes);
    }

    // The destination directory of the source directory the walk stands in,
    // made (and the levels above it) as the first file for it comes.
    int Destination(platform::DirectoryHandle* target) {
        if (!chain_) {
            const int code = destination_.Open(&root_);
            if (code != platform::OS_OK) {
                root_ = platform::NO_DIRECTORY;
                return code;
            }
            chain_ = std::make_unique<HandleChain>(root_, options_.openLevels);
        }
        while (chain_->Depth() < sourcePath_.size()) {
            const std::string& name = sourcePath_[chain_->Depth()];
            const platform::NameToken token{name.data(), static_cast<uint16_t>(name.size())};
            platform::DirectoryHandle parent = platform::NO_DIRECTORY;
            int code = chain_->Current(&parent);
            if (code != platform::OS_OK) return code;
            code = Os().makeDirectoryAt(parent, token);
            if (code != platform::OS_OK && code != platform::OS_EXISTS) return code;
            // An existing entry is used only when it is a directory: a link
            // there is never entered.
            code = chain_->Enter(token);
            if (code != platform::OS_OK) return code;
        }
        return chain_->Current(target);
    }

    CopyDestination& destination_;
    const CopyOptions& options_;
    CopyCounts* counts_;
    platform::DirectoryHandle root_ = platform::NO_DIRECTORY;
    std::unique_ptr<HandleChain> chain_;
    std::vector<std::string> sourcePath_;  // tokens of the directories entered
};

}  // namespace

CopyCounts CopyInside(platform::DirectoryHandle sourceRoot, CopyDestination& destination, const CopyOptions& options) {
    CopyCounts counts;
    {
        CopyVisitor visitor(destination, options, &counts);
        WalkOptions walk;
        walk.openLevels = options.openLevels;
        // Each file is looked at again right before it is opened.
        walk.kindsOnly = true;
        WalkTree(sourceRoot, visitor, walk);
    }
    return counts;
}

}  // namespace quorva::engine
