#include "quorva/engine/handle_chain.h"

#include <utility>

#include "quorva/platform/native_error.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

// The open levels are always the deepest ones, a run from scanFrom_ (or
// below it) to the current level: closing the shallowest keeps it so, a
// level reopened on the way up joins the run at its top end, and a reopen
// from the root starts from the root, which the caller keeps open.

HandleChain::HandleChain(platform::DirectoryHandle root, size_t openLimit)
    : root_(root), budget_(HandlesWithinDescriptors(openLimit)) {}

// Nothing is reopened on the way out: the levels' owners close them.
HandleChain::~HandleChain() = default;

void HandleChain::Close(Level& level) {
    if (!level.handle) return;
    level.handle.Reset();
    budget_.Give();
}

platform::OsResult HandleChain::NoteRoot() {
    if (rootNoted_) return platform::OsCode::OK;
    DirectoryIdentity id;
    const platform::OsResult code = IdentityOf(root_, &id);
    if (code != platform::OsCode::OK) return code;
    onTheWay_.insert(id);
    rootNoted_ = true;
    return platform::OsCode::OK;
}

platform::OsResult HandleChain::Enter(platform::NameToken name) {
    platform::OsResult code = NoteRoot();
    if (code != platform::OsCode::OK) return code;
    platform::DirectoryHandle parent = platform::NO_DIRECTORY;
    code = Current(&parent);
    if (code != platform::OsCode::OK) return code;
    platform::OwnedDirectory opened;
    code = OpenBelow(parent, name, opened.Receive());
    if (code != platform::OsCode::OK) return code;
    DirectoryIdentity id;
    code = IdentityOf(opened.Get(), &id);
    if (code == platform::OsCode::OK && !onTheWay_.insert(id).second) code = platform::OsCode::LOOP;
    if (code != platform::OsCode::OK) return code;
    levels_.push_back(Level{std::string(static_cast<const char*>(name.data), name.bytes), id, std::move(opened)});
    budget_.Hold();
    CloseBeyondLimit();
    return platform::OsCode::OK;
}

void HandleChain::Leave() {
    if (levels_.empty()) return;
    Level& left = levels_.back();
    onTheWay_.erase(left.id);
    const platform::OwnedDirectory child = std::move(left.handle);
    levels_.pop_back();
    if (scanFrom_ > levels_.size()) scanFrom_ = levels_.size();
    if (!child) return;
    if (!levels_.empty() && !levels_.back().handle) ReopenParentFrom(child.Get());
    budget_.Give();
}

// The level on top was closed and child, just left, is open: one open takes
// the way back up, where a reopen from the root would take one per level.
// When it leads elsewhere (child was moved, or lies on a mount) the level
// stays closed, and Current reopens it from the root as before.
void HandleChain::ReopenParentFrom(platform::DirectoryHandle child) {
    Level& parent = levels_.back();
    platform::OwnedDirectory opened;
    if (Os().openParentDirectory(child, parent.id.device, parent.id.identity, opened.Receive()) != platform::OsCode::OK)
        return;
    if (!IsSameDirectory(opened.Get(), parent.id)) return;
    parent.handle = std::move(opened);
    budget_.Hold();
    if (scanFrom_ > levels_.size() - 1) scanFrom_ = levels_.size() - 1;
}

platform::OsResult HandleChain::Current(platform::DirectoryHandle* handle) {
    if (levels_.empty()) {
        *handle = root_;
        return platform::OsCode::OK;
    }
    if (!levels_.back().handle) {
        const platform::OsResult code = Reopen(levels_.size());
        if (code != platform::OsCode::OK) return code;
    }
    *handle = levels_.back().handle.Get();
    return platform::OsCode::OK;
}

// An open that fails for want of a descriptor is tried again with one
// level fewer held, as long as there is one to let go besides from.
platform::OsResult HandleChain::OpenBelow(platform::DirectoryHandle from, platform::NameToken name,
                                          platform::DirectoryHandle* opened) {
    for (;;) {
        const platform::OsResult code = Os().openChildDirectory(from, name, opened);
        if (code.Ok()) return code;
        if (code.native.cause != platform::ErrorCause::TOO_MANY_OPEN || !CloseShallowest(from)) {
            return code;
        }
    }
}

bool HandleChain::CloseShallowest(platform::DirectoryHandle keep) {
    for (size_t i = 0; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        if (!level.handle || level.handle.Get() == keep) continue;
        Close(level);
        if (scanFrom_ <= i) scanFrom_ = i + 1;
        return true;
    }
    return false;
}

void HandleChain::CloseBeyondLimit() {
    // No level above scanFrom_ is open: a chain thousands of levels deep
    // is not scanned from its top at every step.
    for (; scanFrom_ < levels_.size() && budget_.Over(); ++scanFrom_) Close(levels_[scanFrom_]);
}

// The chain's levels as a descent sees them: the open ones are gone
// through, the deepest budget's limit of those opened anew stay open, and an
// open short of descriptors lets go of the shallowest level first.
class HandleChain::Reopening final : public DescentLevels {
public:
    Reopening(HandleChain& chain, size_t keepFrom) : chain_(chain), keepFrom_(keepFrom) {}
    platform::NameToken Name(size_t level) const override {
        const std::string& token = chain_.levels_[level].token;
        return platform::NameToken{token.data(), static_cast<uint16_t>(token.size())};
    }
    const DirectoryIdentity& Identity(size_t level) const override { return chain_.levels_[level].id; }
    platform::DirectoryHandle Held(size_t level) const override { return chain_.levels_[level].handle.Get(); }
    platform::OsResult OpenChild(platform::DirectoryHandle from, platform::NameToken name,
                                 platform::DirectoryHandle* opened) override {
        return chain_.OpenBelow(from, name, opened);
    }
    bool Keep(size_t level, platform::DirectoryHandle opened) override {
        if (level < keepFrom_) return false;
        chain_.levels_[level].handle.Reset(opened);
        chain_.budget_.Hold();
        if (chain_.scanFrom_ > level) chain_.scanFrom_ = level;
        return true;
    }

private:
    HandleChain& chain_;
    size_t keepFrom_;
};

// Opens levels 0 .. depth - 1 from the root again, keeping the deepest
// budget's limit of them open.
platform::OsResult HandleChain::Reopen(size_t depth) {
    const size_t openLimit = budget_.Limit();
    Reopening levels(*this, depth > openLimit ? depth - openLimit : 0);
    platform::DirectoryHandle reached = platform::NO_DIRECTORY;
    const platform::OsResult code = DescendByName(root_, depth, levels, &reached);
    if (code != platform::OsCode::OK) return code;
    CloseBeyondLimit();
    return platform::OsCode::OK;
}

}  // namespace quorva::engine
