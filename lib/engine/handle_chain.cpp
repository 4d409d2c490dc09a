#include "engine/handle_chain.h"

#include "platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

// The open levels are always the deepest ones, a run from firstOpen_ to the
// current level: closing the shallowest keeps it so, and a reopen starts
// from the root, which the caller keeps open.

HandleChain::HandleChain(platform::DirectoryHandle root, size_t openLimit)
    : root_(root), openLimit_(openLimit == 0 ? 1 : openLimit) {}

HandleChain::~HandleChain() {
    while (!levels_.empty()) Leave();
}

int HandleChain::Enter(platform::NameToken name) {
    platform::DirectoryHandle parent = platform::NO_DIRECTORY;
    int code = Current(&parent);
    if (code != platform::OS_OK) return code;
    platform::DirectoryHandle opened = platform::NO_DIRECTORY;
    code = Os().openChildDirectory(parent, name, &opened);
    if (code != platform::OS_OK) return code;
    platform::EntryStatus status{};
    code = Os().directoryStatus(opened, &status);
    if (code != platform::OS_OK) {
        Os().closeDirectory(opened);
        return code;
    }
    levels_.push_back(Level{std::string(static_cast<const char*>(name.data), name.bytes), status.device,
                            status.identity, status.identityHigh, opened});
    ++openCount_;
    CloseBeyondLimit();
    return platform::OS_OK;
}

void HandleChain::Leave() {
    if (levels_.empty()) return;
    Level& top = levels_.back();
    if (top.handle != platform::NO_DIRECTORY) {
        Os().closeDirectory(top.handle);
        --openCount_;
    }
    levels_.pop_back();
    if (scanFrom_ > levels_.size()) scanFrom_ = levels_.size();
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

void HandleChain::CloseBeyondLimit() {
    // No level above scanFrom_ is open: a chain thousands of levels deep
    // is not scanned from its top at every step.
    for (; scanFrom_ < levels_.size() && openCount_ > openLimit_; ++scanFrom_) {
        Level& level = levels_[scanFrom_];
        if (level.handle == platform::NO_DIRECTORY) continue;
        Os().closeDirectory(level.handle);
        level.handle = platform::NO_DIRECTORY;
        --openCount_;
    }
}

// Opens levels 0 .. depth - 1 from the root again, keeping the deepest
// openLimit_ of them open.
int HandleChain::Reopen(size_t depth) {
    const size_t keepFrom = depth > openLimit_ ? depth - openLimit_ : 0;
    platform::DirectoryHandle from = root_;
    bool fromPassing = false;  // opened only to reach the next level
    for (size_t i = 0; i < depth; ++i) {
        Level& level = levels_[i];
        platform::DirectoryHandle opened = level.handle;
        bool passing = false;
        if (opened == platform::NO_DIRECTORY) {
            const platform::NameToken name{level.token.data(), static_cast<uint16_t>(level.token.size())};
            int code = Os().openChildDirectory(from, name, &opened);
            if (code == platform::OS_OK) {
                platform::EntryStatus status{};
                code = Os().directoryStatus(opened, &status);
                if (code == platform::OS_OK && (status.device != level.device || status.identity != level.identity ||
                                                 status.identityHigh != level.identityHigh)) {
                    code = platform::OS_GONE;
                }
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
                ++openCount_;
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
