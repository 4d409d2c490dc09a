#include "quorva/engine/copy_walk.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quorva/engine/file_copy.h"
#include "quorva/engine/own_entries.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

namespace {

class CopyVisitor : public TreeVisitor {
public:
    CopyVisitor(platform::DirectoryHandle sourceRoot, CopyDestination& destination, const CopyOptions& options,
                CopyCounts* counts)
        : sourceRoot_(sourceRoot), destination_(destination), options_(options), counts_(counts) {}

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
        if (code == platform::OS_OK && rootMade_) code = Os().setDirectoryPermissions(root_.Get(), rootPermissions_);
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
        int code = destination_.Open(root_.Receive());
        if (code != platform::OS_OK) {
            (void)root_.Release();
            return code;
        }
        chain_ = std::make_unique<HandleChain>(root_.Get(), options_.openLevels);
        own_.emplace_back(destination_.MadeByOpen() ? OwnEntries::MADE : OwnEntries::FOUND);
        rootMade_ = options_.keepAttributes && destination_.MadeByOpen();
        if (!rootMade_) return platform::OS_OK;
        // The source root's bits go to a root made for the copy, as cp -r
        // gives them to the directory it makes.
        platform::EntryStatus source{};
        code = Os().directoryStatus(sourceRoot_, &source);
        rootPermissions_ = code == platform::OS_OK ? source.permissions : PRIVATE_DIRECTORY;
        return Os().setDirectoryPermissions(root_.Get(), PRIVATE_DIRECTORY);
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
    platform::OwnedDirectory root_;  // declared before chain_, which opens from it and so goes first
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
