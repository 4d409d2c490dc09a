/// \file
/// One directory of the fit check's walk (content_walk.h). A node lives while
/// its directory waits to be read or is read, and while nodes below it live:
/// they are reached, and their paths are named, through the names up the
/// chain of parents.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "quorva/engine/same_directory.h"
#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/handle_owners.h"

namespace quorva {

struct WalkNode {
    WalkNode* parent = nullptr;
    std::atomic<uint32_t> references{1};
    /// Subdirectories not yet done, plus one for each directory below that
    /// opens its subdirectories from this one's handle; at 0 the handle goes
    /// (or, without a handle of its own, the hold on the anchor).
    std::atomic<uint32_t> holds{0};
    platform::OwnedDirectory handle;  ///< kept for the subdirectories
    bool keepsHandle = false;
    WalkNode* anchor = nullptr;  ///< without a handle of its own: where its subdirectories open from
    size_t anchorLevels = 0;  ///< names from the anchor down to this directory
    /// Which directory it is, as its status said when it was opened: so that
    /// a reopened one that is another directory now is never taken for it,
    /// and a directory already on the way from the start is not read again.
    engine::DirectoryIdentity id;
    bool identified = false;
    bool registered = false;  ///< its identity counts in the walk's registry
    /// 0 while every directory from the start down to this one could be told
    /// from the others; else its level below the first that could not (1 for
    /// that one), which bounds the walk where a loop cannot be told.
    size_t untoldLevels = 0;
    /// The token (the name as the file system gave it) and the name as text
    /// follow the node; where they are the same bytes, they are kept once.
    uint16_t tokenBytes = 0;
    bool tokenIsName = false;
    size_t nameLength = 0;

    platform::NameToken Token() const { return platform::NameToken{this + 1, tokenBytes}; }
    const char* Name() const { return reinterpret_cast<const char*>(this + 1) + (tokenIsName ? 0 : tokenBytes); }

    /// A node below parent (null for the start), its token and name copied.
    static WalkNode* Make(WalkNode* parent, platform::NameToken token, const char* name, size_t length);
    /// Frees a node of Make.
    static void Free(WalkNode* node);

    /// The names from below anchor (null: from the start, with a leading
    /// empty name for it) down to node, joined by the platform's separator.
    static std::string RelativePath(const WalkNode* node, const WalkNode* anchor);
};

}  // namespace quorva
