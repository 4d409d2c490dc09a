#include "quorva/engine/handle_chain.h"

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

HandleChain::~HandleChain() {
    // Nothing is reopened on the way out.
    for (Level& level : levels_) Close(level);
}

void HandleChain::Close(Level& level) {
    if (level.handle == platform::NO_DIRECTORY) return;
    Os().closeDirectory(level.handle);
    level.handle = platform::NO_DIRECTORY;
    budget_.Give();
}

int HandleChain::NoteRoot() {
    if (rootNoted_) return platform::OS_OK;
    DirectoryIdentity id;
    const int code = IdentityOf(root_, &id);
    if (code != platform::OS_OK) return code;
    onTheWay_.insert(id);
    rootNoted_ = true;
    return platform::OS_OK;
}

int HandleChain::Enter(platform::NameToken name) {
    int code = NoteRoot();
    if (code != platform::OS_OK) return code;
    platform::DirectoryHandle parent = platform::NO_DIRECTORY;
    code = Current(&parent);
    if (code != platform::OS_OK) return code;
    platform::DirectoryHandle opened = platform::NO_DIRECTORY;
    code = OpenBelow(parent, name, &opened);
    if (code != platform::OS_OK) return code;
    DirectoryIdentity id;
    code = IdentityOf(opened, &id);
    if (code == platform::OS_OK && !onTheWay_.insert(id).second) code = platform::OS_LOOP;
    if (code != platform::OS_OK) {
        Os().closeDirectory(opened);
        return code;
    }
    levels_.push_back(Level{std::string(static_cast<const char*>(name.data), name.bytes), id, opened});
    budget_.Hold();
    CloseBeyondLimit();
    return platform::OS_OK;
}

void HandleChain::Leave() {
    if (levels_.empty()) return;
    Level& left = levels_.back();
    onTheWay_.erase(left.id);
    const platform::DirectoryHandle child = left.handle;
    left.handle = platform::NO_DIRECTORY;
    levels_.pop_back();
    if (scanFrom_ > levels_.size()) scanFrom_ = levels_.size();
    if (child == platform::NO_DIRECTORY) return;
    if (!levels_.empty() && levels_.back().handle == platform::NO_DIRECTORY) ReopenParentFrom(child);
    Os().closeDirectory(child);
    budget_.Give();
}

// The level on top was closed and child, just left, is open: one open takes
// the way back up, where a reopen from the root would take one per level.
// When it leads elsewhere (child was moved, or lies on a mount) the level
// stays closed, and Current reopens it from the root as before.
void HandleChain::ReopenParentFrom(platform::DirectoryHandle child) {
    Level& parent = levels_.back();
    platform::DirectoryHandle opened = platform::NO_DIRECTORY;
    if (Os().openParentDirectory(child, parent.id.device, parent.id.identity, &opened) != platform::OS_OK) return;
    if (!IsSameDirectory(opened, parent.id)) {
        Os().closeDirectory(opened);
        return;
    }
    parent.handle = opened;
    budget_.Hold();
    if (scanFrom_ > levels_.size() - 1) scanFrom_ = levels_.size() - 1;
}

int HandleChain::Current(platform::DirectoryHandle* handle) {
    if (levels_.empty()) {
        *handle = root_;
        return platform::OS_OK;
    }
    if (levels_.back().handle == platform::NO_DIRECTORY) {
        const int code = Reopen(levels_.size());
        if (code != platform::OS_OK) return code;
    }
    *handle = levels_.back().handle;
    return platform::OS_OK;
}

// An open that fails for want of a descriptor is tried again with one
// level fewer held, as long as there is one to let go besides from.
int HandleChain::OpenBelow(platform::DirectoryHandle from, platform::NameToken name,
                           platform::DirectoryHandle* opened) {
    for (;;) {
        platform::ClearNativeError();
        const int code = Os().openChildDirectory(from, name, opened);
        if (code == platform::OS_OK) return code;
        if (platform::LastNativeError().cause != platform::ErrorCause::TOO_MANY_OPEN || !CloseShallowest(from)) {
            return code;
        }
    }
}

bool HandleChain::CloseShallowest(platform::DirectoryHandle keep) {
    for (size_t i = 0; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        if (level.handle == platform::NO_DIRECTORY || level.handle == keep) continue;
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

// Opens levels 0 .. depth - 1 from the root again, keeping the deepest
// budget's limit of them open.
int HandleChain::Reopen(size_t depth) {
    const size_t openLimit = budget_.Limit();
    const size_t keepFrom = depth > openLimit ? depth - openLimit : 0;
    platform::DirectoryHandle from = root_;
    bool fromPassing = false;  // opened only to reach the next level
    for (size_t i = 0; i < depth; ++i) {
        Level& level = levels_[i];
        platform::DirectoryHandle opened = level.handle;
        bool passing = false;
        if (opened == platform::NO_DIRECTORY) {
            const platform::NameToken name{level.token.data(), static_cast<uint16_t>(level.token.size())};
            int code = OpenBelow(from, name, &opened);
            if (code == platform::OS_OK) {
                code = CheckSameDirectory(opened, level.id);
                if (code != platform::OS_OK) Os().closeDirectory(opened);
            }
            if (code != platform::OS_OK) {
                if (fromPassing) Os().closeDirectory(from);
                // Whatever stands there now is not the directory this level was.
                const bool replaced =
                    code == platform::OS_GONE || code == platform::OS_IS_LINK || code == platform::OS_WRONG_KIND;
                return replaced ? platform::OS_GONE : code;
            }
            if (i >= keepFrom) {
                level.handle = opened;
                budget_.Hold();
                if (scanFrom_ > i) scanFrom_ = i;
            } else {
                passing = true;
            }
        }
        if (fromPassing) Os().closeDirectory(from);
        from = opened;
        fromPassing = passing;
    }
    if (fromPassing) Os().closeDirectory(from);
    CloseBeyondLimit();
    return platform::OS_OK;
}

}  // namespace quorva::engine
