// A destination whose file system folds names, as the handle operations see
// it: below the directory it is given, and in every directory made below
// that, each name is folded before it reaches the real calls, so that two
// names of one fold are one entry. The fold takes A to Z as a to z, the
// UTF-8 capitals of Latin-1 (POSIX) and the UTF-16 ones (Windows) as their
// small letters, and leaves '_' out: the last a fold of the fake's own, so
// that two names any host keeps apart (wine's case-blind one included)
// still land on one entry.
#pragma once

#include <set>
#include <string>
#include <tuple>

#include "quorva/platform/system_calls.h"
#include "support/scoped_system_calls.h"

namespace quorva::testing {

class FoldingDestination {
public:
    // directory: an existing directory, as a path text of the platform.
    explicit FoldingDestination(const std::string& directory);
    ~FoldingDestination();
    FoldingDestination(const FoldingDestination&) = delete;
    FoldingDestination& operator=(const FoldingDestination&) = delete;

    bool Ready() const { return !folding_.empty(); }  ///< the directory could be opened

private:
    using Identity = std::tuple<uint64_t, uint64_t, uint64_t>;

    bool Folds(platform::DirectoryHandle parent) const;
    // The name the real call gets: folded below a folding directory.
    platform::NameToken NameIn(platform::DirectoryHandle parent, platform::NameToken name,
                               platform::NameTokenBuffer* folded) const;

    static platform::OsResult StatusAt(platform::DirectoryHandle parent, platform::NameToken name,
                                       platform::EntryStatus* status);
    static platform::OsResult OpenChild(platform::DirectoryHandle parent, platform::NameToken name,
                                        platform::DirectoryHandle* opened);
    static platform::OsResult RemoveAt(platform::DirectoryHandle parent, platform::NameToken name, int how);
    static platform::OsResult MakeDirectoryAt(platform::DirectoryHandle parent, platform::NameToken name);
    static platform::OsResult OpenFileAt(platform::DirectoryHandle parent, platform::NameToken name,
                                         const platform::EntryStatus* expected, platform::FileHandle* opened);
    static platform::OsResult CreateFileAt(platform::DirectoryHandle parent, platform::NameToken name,
                                           platform::FileHandle* created);
    static platform::OsResult LinkFileAt(platform::FileHandle file, platform::DirectoryHandle parent,
                                         platform::NameToken name);
    static platform::OsResult RenameAt(platform::DirectoryHandle fromParent, platform::NameToken from,
                                       platform::DirectoryHandle toParent, platform::NameToken to);

    ScopedSystemCalls scope_;
    platform::SystemCalls real_;
    std::set<Identity> folding_;
    static FoldingDestination* active_;
};

}  // namespace quorva::testing
