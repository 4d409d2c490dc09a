// The chain of directories from a walk's root down to where it stands, with
// a bounded number of them open. Deep trees (thousands of levels) would
// otherwise take one open handle per level; the chain keeps the deepest few
// open and reopens a closed level from its nearest open ancestor, one name
// at a time, checking that each reopened directory is the very object it
// was (same device and identity). A directory swapped meanwhile for another
// one or for a link is then "gone", never entered.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/directory_batch.h"
#include "platform/handle_operations.h"

namespace quorva::engine {

// How many levels below the root a chain keeps open at most, by default.
constexpr size_t DEFAULT_OPEN_LEVELS = 64;

class HandleChain {
public:
    // root stays the caller's: it is used, never closed. openLimit (at least
    // 1) is the most levels below the root open at once.
    HandleChain(platform::DirectoryHandle root, size_t openLimit = DEFAULT_OPEN_LEVELS);
    ~HandleChain();
    HandleChain(const HandleChain&) = delete;
    HandleChain& operator=(const HandleChain&) = delete;

    // Opens name below the current directory (openChildDirectory: a link
    // there is never entered) and makes it the current directory. OS_OK, or
    // the OS_* of the open (the chain is then as before).
    int Enter(platform::NameToken name);
    // Back to the parent; the level left is closed.
    void Leave();

    // The current directory, open: reopened from the nearest open ancestor
    // when it had been closed. OS_OK and the handle (valid until the next
    // call on the chain), or OS_GONE when a level on the way is no longer
    // the directory it was (the chain stays as it is; a later Leave still
    // works).
    int Current(platform::DirectoryHandle* handle);

    // Levels below the root; 0 at the root.
    size_t Depth() const { return levels_.size(); }
    // Handles this chain holds open now (the root not counted).
    size_t OpenCount() const { return openCount_; }

private:
    struct Level {
        std::string token;  // the name's bytes, as the read gave them
        uint64_t device;
        uint64_t identity;
        uint64_t identityHigh;
        platform::DirectoryHandle handle;
    };
    void CloseBeyondLimit();
    int Reopen(size_t index);

    platform::DirectoryHandle root_;
    size_t openLimit_;
    size_t openCount_ = 0;
    size_t scanFrom_ = 0;
    std::vector<Level> levels_;
};

}  // namespace quorva::engine
