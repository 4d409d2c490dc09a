// The attack on a walk that follows what a name stands for: a canary
// directory beside the tree, and another thread that swaps directories of the
// tree for a link to the canary and back, round after round, while the walk
// runs. Whatever the walk meets, the canary must come through whole.
#pragma once

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/engine_fixture.h"

namespace quorva::testing {

// A directory that holds what a walk through a link would take away: empty
// directories (a deeper one too), files, and files in a subdirectory, named
// as the trees' own often are.
class Canary {
public:
    explicit Canary(const std::filesystem::path& directory);
    const std::filesystem::path& Path() const { return directory_; }
    // Whether the canary is exactly as it was made.
    bool Whole() const { return Snapshot(directory_) == made_; }

private:
    std::filesystem::path directory_;
    TreeSnapshot made_;
};

// One directory of the tree that is swapped, and where it waits meanwhile.
struct SwapPlace {
    std::filesystem::path directory;
    std::filesystem::path aside;
};

// While it lives, another thread takes the places in turn: the directory
// is put aside, a link to canary takes its place, and it comes back.
class LinkSwapper {
public:
    LinkSwapper(const std::filesystem::path& canary, std::vector<SwapPlace> places);
    ~LinkSwapper();
    LinkSwapper(const LinkSwapper&) = delete;
    LinkSwapper& operator=(const LinkSwapper&) = delete;

private:
    void Run();

    std::filesystem::path canary_;
    std::vector<SwapPlace> places_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The places base/<tree>/sub<i>, put aside as base/beiseite<i>, for i below count.
std::vector<SwapPlace> NumberedPlaces(const std::filesystem::path& base, const std::filesystem::path& tree, int count);

}  // namespace quorva::testing
