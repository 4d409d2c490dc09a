#include "quorva/scan/tree_clearing.h"

#include <vector>

#include "quorva/engine/tree_walk.h"
#include "quorva/platform/system_calls.h"

namespace quorva::listing {

namespace {

class ClearingVisitor : public engine::TreeVisitor {
public:
    explicit ClearingVisitor(const ClearingRules& rules) : rules_(rules) { kept_.push_back(false); }

    engine::WalkStep Before(const engine::WalkEntry& entry) override {
        if (engine::IsEnterable(entry)) {
            kept_.push_back(false);
            return engine::WalkStep::GO_ON;
        }
        bool goes = false;
        if (entry.kind == platform::LISTED_FILE) {
            const int slots = rules_.files != nullptr ? rules_.files->SlotsOf(entry.name) : 0;
            if (slots > 0 && rules_.files->Passes(entry)) {
                listed_ += slots;
                goes = true;
            }
        } else {
            goes = rules_.directoryLinks;
        }
        if (!goes || !Removed(RemoveResisting(entry.parent, entry.token, platform::REMOVE_ENTRY))) Keep();
        return engine::WalkStep::GO_ON;
    }

    engine::WalkStep After(const engine::WalkEntry& entry) override {
        const bool keptBelow = kept_.back();
        kept_.pop_back();
        // A directory that keeps something is never asked to go: its
        // attributes and permissions stay as they are.
        if (keptBelow || entry.parent == platform::NO_DIRECTORY ||
            !Removed(RemoveResisting(entry.parent, entry.token, platform::REMOVE_DIRECTORY))) {
            Keep();
        }
        return engine::WalkStep::GO_ON;
    }

    void Trouble(const engine::WalkEntry&, engine::WalkTrouble trouble, const platform::OsResult& code) override {
        // A directory gone meanwhile leaves nothing behind; any other trouble
        // leaves what could not be walked.
        if (trouble == engine::WalkTrouble::NOT_OPENED && code == platform::OS_GONE) return;
        Keep();
    }

    ClearingResult Result() const { return ClearingResult{listed_, !kept_.front()}; }

private:
    static bool Removed(const platform::OsResult& code) { return code == platform::OS_OK || code == platform::OS_GONE; }
    void Keep() { kept_.back() = true; }

    const ClearingRules& rules_;
    int listed_ = 0;
    // One flag per directory from the root to where the walk stands: it
    // keeps something.
    std::vector<bool> kept_;
};

}  // namespace

platform::OsResult RemoveResisting(platform::DirectoryHandle parent, platform::NameToken name, int how) {
    auto& os = platform::Os();
    const platform::OsResult code = os.removeAt(parent, name, how);
    if (code != platform::OS_REFUSED) return code;
    return os.removeAt(parent, name, how | platform::REMOVE_FORCED);
}

ClearingResult ClearInside(platform::DirectoryHandle root, const ClearingRules& rules) {
    ClearingVisitor visitor(rules);
    engine::WalkOptions options;
    options.stopAtMounts = true;  // a mount point stays, kept like what cannot go
    // The visitor never stops the walk; its result tells what stays.
    (void)engine::WalkTree(root, visitor, options);
    return visitor.Result();
}

}  // namespace quorva::listing
