/*
 * Walks a directory tree depth first, calling the visitor's Before for an item and, for a
 * directory that is no link, its After as well. Each directory entered gets a Frame with its
 * listing and planned order; Run works on the top frame, where Visit may push a child and Ascend
 * pops a finished one. The HandleChain moves in step with that stack: one Enter for a pushed
 * child, one Leave when it is done. All levels share path_, so an entry's relativePath holds only
 * until the next entry is built.
 */
#include "quorva/engine/tree_walk.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "quorva/engine/directory_listing.h"
#include "quorva/engine/mount_border.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

namespace {

// One directory of the walk: its listing, the order its items are visited
// in, and how far the visit has come. The walk keeps one frame per level on
// its own stack, so a chain of thousands of levels needs no deep recursion.
struct Frame {
    DirectoryListing listing;
    // Indexes into listing; the listing itself is not rearranged.
    std::vector<uint32_t> order;
    // Position in order of the item to visit next; while a child directory is being walked, its
    // own item is at next - 1.
    size_t next = 0;
    size_t prefixLength = 0;  // of the walk's path text, for this level
};

// Decides both the group an item is sorted into and whether the walk enters it, so a link to a
// directory is ordered among the files.
bool IsEnterableItem(const DirectoryListing::Item& item) {
    return item.kind == platform::LISTED_DIRECTORY && (item.flags & platform::LISTED_LINK) == 0;
}

// Fills order in two passes, one for each group, and sorts only the part the pass has added. With
// filesFirst, no comparators and a listing of file, directory, file, the order becomes 0, 2, 1.
// Without a comparator, or between equal names, the listing's order stays.
void PlanOrder(Frame* frame, const WalkOptions& options) {
    const DirectoryListing& listing = frame->listing;
    frame->order.reserve(listing.Count());
    for (int pass = 0; pass < 2; ++pass) {
        const bool directories = (pass == 0) != options.filesFirst;
        const size_t from = frame->order.size();
        for (size_t i = 0; i < listing.Count(); ++i) {
            if (IsEnterableItem(listing.At(i)) == directories) frame->order.push_back(static_cast<uint32_t>(i));
        }
        bool (*before)(const char*, const char*) = directories ? options.directoryBefore : options.fileBefore;
        if (before != nullptr) {
            std::stable_sort(frame->order.begin() + static_cast<std::ptrdiff_t>(from), frame->order.end(),
                             [&](uint32_t a, uint32_t b) {
                                 return before(listing.Name(listing.At(a)), listing.Name(listing.At(b)));
                             });
        }
    }
}

class Walk {
public:
    Walk(platform::DirectoryHandle root, TreeVisitor& visitor, const WalkOptions& options)
        : chain_(root, options.openLevels), visitor_(visitor), options_(options) {}

    bool Run(platform::DirectoryHandle root) {
        auto frame = std::make_unique<Frame>();
        // A failed read is reported but does not end the walk: whatever items the listing holds
        // are still planned and visited.
        if (!frame->listing.Read(root, options_.kindsOnly)) {
            WalkEntry entry = RootEntry(root);
            visitor_.Trouble(entry, WalkTrouble::READ_FAILED, platform::OsCode::FAILED);
        }
        PlanOrder(frame.get(), options_);
        frames_.push_back(std::move(frame));
        while (!frames_.empty()) {
            Frame& frame = *frames_.back();
            if (frame.next == frame.order.size()) {
                if (!Ascend()) return false;
                continue;
            }
            if (!Visit(frame)) return false;
        }
        return true;
    }

private:
    WalkEntry RootEntry(platform::DirectoryHandle root) const {
        WalkEntry entry{};
        entry.parent = root;
        entry.token = platform::NameToken{"", 0};
        entry.name = "";
        entry.relativePath = "";
        entry.kind = platform::LISTED_DIRECTORY;
        entry.level = -1;
        return entry;
    }

    WalkEntry EntryOf(const Frame& frame, uint32_t index, platform::DirectoryHandle parent) {
        const DirectoryListing::Item& item = frame.listing.At(index);
        path_.resize(frame.prefixLength);
        path_ += frame.listing.Name(item);
        WalkEntry entry{};
        entry.parent = parent;
        entry.token = frame.listing.Token(item);
        entry.name = frame.listing.Name(item);
        entry.relativePath = path_.c_str();
        entry.kind = item.kind;
        entry.flags = item.flags;
        entry.size = item.size;
        // Items directly in the root have level 0, as one frame is on the stack then; the root
        // itself is -1.
        entry.level = static_cast<int>(frames_.size()) - 1;
        return entry;
    }

    // The directory whose frame is on top is done: back to its parent, and
    // the post-order call for it.
    bool Ascend() {
        // Popped before After is called, so that the entry gets the parent's level. The root was
        // never entered through the chain, so it returns before Leave.
        frames_.pop_back();
        if (frames_.empty()) return true;
        chain_.Leave();
        Frame& parentFrame = *frames_.back();
        return After(parentFrame, parentFrame.order[parentFrame.next - 1]);
    }

    bool After(Frame& frame, uint32_t index) {
        platform::DirectoryHandle parent = platform::NO_DIRECTORY;
        // A broken chain does not cancel the post-order call: the visitor still gets it, with
        // NO_DIRECTORY as the parent.
        if (!Current(frame, &parent)) parent = platform::NO_DIRECTORY;
        const WalkEntry entry = EntryOf(frame, index, parent);
        return visitor_.After(entry) != WalkStep::STOP;
    }

    // The open handle of the directory of frame; when the chain to it is
    // broken, the rest of that directory is given up.
    bool Current(Frame& frame, platform::DirectoryHandle* handle) {
        const platform::OsResult code = chain_.Current(handle);
        if (code == platform::OsCode::OK) return true;
        // Marks the frame as finished, so Run ascends from it on its next round.
        frame.next = frame.order.size();
        if (frames_.size() >= 2) {
            // Named by the entry in the level above, as far as its text goes.
            WalkEntry entry{};
            entry.parent = platform::NO_DIRECTORY;
            entry.token = platform::NameToken{"", 0};
            path_.resize(frame.prefixLength > 0 ? frame.prefixLength - 1 : 0);
            entry.name = "";
            entry.relativePath = path_.c_str();
            entry.kind = platform::LISTED_DIRECTORY;
            entry.level = static_cast<int>(frames_.size()) - 2;
            visitor_.Trouble(entry, WalkTrouble::CHAIN_BROKEN, code);
        }
        return false;
    }

    bool Visit(Frame& frame) {
        platform::DirectoryHandle parent = platform::NO_DIRECTORY;
        if (!Current(frame, &parent)) return true;
        // Moved on before the visitor is called, since Ascend later finds this item at next - 1.
        const uint32_t index = frame.order[frame.next++];
        const WalkEntry entry = EntryOf(frame, index, parent);
        const WalkStep step = visitor_.Before(entry);
        if (step == WalkStep::STOP) return false;
        if (!IsEnterableItem(frame.listing.At(index))) return true;
        // A skipped directory is not opened but still gets its After; for files and links SKIP
        // changes nothing, as they have returned above.
        if (step == WalkStep::SKIP) return visitor_.After(entry) != WalkStep::STOP;
        const platform::OsResult code = chain_.Enter(entry.token);
        if (code != platform::OsCode::OK) {
            visitor_.Trouble(entry, WalkTrouble::NOT_OPENED, code);
            return After(frame, index);
        }
        platform::DirectoryHandle opened = platform::NO_DIRECTORY;
        if (options_.stopAtMounts) {
            platform::OsResult border = chain_.Current(&opened);
            if (border == platform::OsCode::OK) border = DeletingBorder(opened);
            if (border != platform::OsCode::OK) {
                // Undoes the Enter above before After asks the chain for the parent's handle;
                // otherwise it would get the refused directory instead.
                chain_.Leave();
                visitor_.Trouble(entry, WalkTrouble::MOUNT_BORDER, border);
                return After(frame, index);
            }
        }
        auto child = std::make_unique<Frame>();
        // Counts the separator that is added below: for "src" path_ has 3 characters and the
        // prefix is 4, so a child's name follows "src\".
        child->prefixLength = path_.size() + 1;
        if (chain_.Current(&opened) != platform::OsCode::OK || !child->listing.Read(opened, options_.kindsOnly)) {
            visitor_.Trouble(entry, WalkTrouble::READ_FAILED, platform::OsCode::FAILED);
        }
        // Added only after the Trouble call above, because entry.relativePath points into path_
        // and would be changed by it. The child is pushed even after a failed read, so that Ascend
        // makes the matching Leave and the After call.
        path_ += '\\';
        PlanOrder(child.get(), options_);
        frames_.push_back(std::move(child));
        return true;
    }

    HandleChain chain_;
    TreeVisitor& visitor_;
    const WalkOptions& options_;
    // Held by pointer, so a frame stays where it is when the vector grows.
    std::vector<std::unique_ptr<Frame>> frames_;
    std::string path_;
};

}  // namespace

// False means that the visitor answered STOP; directories that could not be opened or read are
// told through Trouble and still give true.
bool WalkTree(platform::DirectoryHandle root, TreeVisitor& visitor, const WalkOptions& options) {
    Walk walk(root, visitor, options);
    return walk.Run(root);
}

}  // namespace quorva::engine
