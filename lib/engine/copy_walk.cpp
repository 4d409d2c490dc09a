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
                const platform::OsResult code = Os().statusAt(entry.parent, entry.token, &status);
                if (code == platform::OsCode::OK) {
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
            bool passedOver = false;
            const platform::OsResult code = CopyFile(entry, &passedOver);
            if (code.Ok() && !passedOver) ++counts_->copied;
            else if (!code.Ok()) return Fail(code);
        }
        return WalkStep::GO_ON;
    }

    WalkStep After(const WalkEntry&) override {
        sourcePath_.pop_back();
        if (chain_ && chain_->Depth() > sourcePath_.size()) {
            const platform::OsResult code = LeaveLevel();
            if (code != platform::OsCode::OK) return Fail(code);
        }
        return WalkStep::GO_ON;
    }

    void Trouble(const WalkEntry& entry, WalkTrouble, const platform::OsResult&) override {
        // The root's own read is the caller's to judge as well; any
        // directory not walked in full leaves files uncopied.
        (void)entry;
        ++counts_->unreadable;
    }

    // The directories still open below the destination, and the root, get
    // their modes: after the last file, or where the copy stopped.
    void Finish() {
        if (!chain_) return;
        platform::OsResult code = platform::OsCode::OK;
        while (chain_->Depth() > 0) {
            const platform::OsResult left = LeaveLevel();
            if (code == platform::OsCode::OK) code = left;
        }
        if (code == platform::OsCode::OK && rootMade_)
            code = Os().setDirectoryPermissions(root_.Get(), rootPermissions_);
        if (code != platform::OsCode::OK) (void)Fail(code);
    }

private:
    // A directory the copy makes is its owner's alone until it is filled.
    static constexpr uint32_t PRIVATE_DIRECTORY = 0700;

    struct SourceDirectory {
        std::string token;
        uint32_t permissions;
    };

    WalkStep Fail(const platform::OsResult& code) {
        ++counts_->failed;
        if (counts_->firstFailure == platform::OsCode::OK) counts_->firstFailure = code;
        if (!options_.stopAtFailure || counts_->stopped) return WalkStep::GO_ON;
        counts_->stopped = true;
        return WalkStep::STOP;
    }

    // OsCode::OK with *passedOver for a file the caller's rule passes over:
    // neither copied nor failed.
    platform::OsResult CopyFile(const WalkEntry& entry, bool* passedOver) {
        platform::EntryStatus status{};
        platform::OsResult code = Os().statusAt(entry.parent, entry.token, &status);
        if (code != platform::OsCode::OK) return code;
        // Swapped for a link, a pipe or a directory since the read.
        if (status.kind != platform::LISTED_FILE ||
            (status.flags & (platform::LISTED_LINK | platform::LISTED_SPECIAL))) {
            return platform::OsCode::WRONG_KIND;
        }
        if (options_.passes && !options_.passes(entry, status)) {
            *passedOver = true;
            return platform::OsCode::OK;
        }
        platform::DirectoryHandle target = platform::NO_DIRECTORY;
        code = Destination(&target);
        if (code != platform::OsCode::OK) return code;
        OwnEntries& own = own_.back();
        code = CopyOneFile(entry.parent, entry.token, status, target, entry.token, options_.keepAttributes, &own);
        if (code == platform::OsCode::OK && own.KeepsIdentities()) {
            // In a directory that holds files of others, the copy's own are
            // told by identity: one that cannot be read could be replaced by
            // a later name of the same fold, so it counts as not copied.
            platform::EntryStatus placed{};
            code = Os().statusAt(target, entry.token, &placed);
            if (code == platform::OsCode::OK) own.Add(placed);
        }
        return code;
    }

    // Leaves the deepest destination level, giving it its mode first when
    // the copy made it.
    platform::OsResult LeaveLevel() {
        platform::OsResult code = platform::OsCode::OK;
        const size_t level = chain_->Depth() - 1;
        if (made_[level]) {
            platform::DirectoryHandle directory = platform::NO_DIRECTORY;
            code = chain_->Current(&directory);
            if (code == platform::OsCode::OK) code = Os().setDirectoryPermissions(directory, madePermissions_[level]);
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
    platform::OsResult NoteDirectory(bool* made, OwnEntries::Kind* kind) {
        OwnEntries& above = own_.back();
        *kind = OwnEntries::MADE;
        if (*made && !above.KeepsIdentities()) return platform::OsCode::OK;
        platform::DirectoryHandle entered = platform::NO_DIRECTORY;
        platform::OsResult code = chain_->Current(&entered);
        if (code != platform::OsCode::OK) return code;
        if (above.KeepsIdentities()) {
            platform::EntryStatus status{};
            code = Os().directoryStatus(entered, &status);
            if (code != platform::OsCode::OK) return code;
            if (*made) {
                above.Add(status);
                return platform::OsCode::OK;
            }
            // Someone else's directory: used as it stands.
            if (!above.Holds(status)) {
                *kind = above.EnterFound(status) ? OwnEntries::FOUND : OwnEntries::FOUND_AGAIN;
                return platform::OsCode::OK;
            }
        } else if (above.Of() == OwnEntries::FOUND_AGAIN) {
            // Whether the first time made it or found it is not known.
            *kind = OwnEntries::FOUND_AGAIN;
            return platform::OsCode::OK;
        }
        *made = true;
        if (!options_.keepAttributes) return platform::OsCode::OK;
        return Os().setDirectoryPermissions(entered, PRIVATE_DIRECTORY);
    }

    platform::OsResult OpenRoot() {
        platform::OsResult code = destination_.Open(root_.Receive());
        if (code != platform::OsCode::OK) {
            (void)root_.Release();
            return code;
        }
        chain_ = std::make_unique<HandleChain>(root_.Get(), options_.openLevels);
        own_.emplace_back(destination_.MadeByOpen() ? OwnEntries::MADE : OwnEntries::FOUND);
        rootMade_ = options_.keepAttributes && destination_.MadeByOpen();
        if (!rootMade_) return platform::OsCode::OK;
        // The source root's bits go to a root made for the copy, as cp -r
        // gives them to the directory it makes.
        platform::EntryStatus source{};
        code = Os().directoryStatus(sourceRoot_, &source);
        rootPermissions_ = code == platform::OsCode::OK ? source.permissions : PRIVATE_DIRECTORY;
        return Os().setDirectoryPermissions(root_.Get(), PRIVATE_DIRECTORY);
    }

    // The destination directory of the source directory the walk stands in,
    // made (and the levels above it) as the first file for it comes.
    platform::OsResult Destination(platform::DirectoryHandle* target) {
        if (!chain_) {
            const platform::OsResult code = OpenRoot();
            if (code != platform::OsCode::OK) return code;
        }
        while (chain_->Depth() < sourcePath_.size()) {
            const SourceDirectory& source = sourcePath_[chain_->Depth()];
            const platform::NameToken token{source.token.data(), static_cast<uint16_t>(source.token.size())};
            platform::DirectoryHandle parent = platform::NO_DIRECTORY;
            platform::OsResult code = chain_->Current(&parent);
            if (code != platform::OsCode::OK) return code;
            code = Os().makeDirectoryAt(parent, token);
            if (code != platform::OsCode::OK && code != platform::OsCode::EXISTS) return code;
            bool made = code == platform::OsCode::OK;
            // An existing entry is used only when it is a directory: a link
            // there is never entered.
            code = chain_->Enter(token);
            if (code != platform::OsCode::OK) return code;
            OwnEntries::Kind kind = OwnEntries::MADE;
            code = NoteDirectory(&made, &kind);
            if (code != platform::OsCode::OK) {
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
        // counts.stopped tells a stop by stopAtFailure; the rest is counted.
        (void)WalkTree(sourceRoot, visitor, walk);
        visitor.Finish();
    }
    return counts;
}

}  // namespace quorva::engine
