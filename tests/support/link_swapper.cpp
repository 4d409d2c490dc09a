/*
 * Builds a directory of known content and runs a thread that keeps putting links to it in place of
 * other directories. Canary takes its snapshot after the last entry is made, and Whole compares
 * against that.
 */
#include "support/link_swapper.h"

#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace quorva::testing {

Canary::Canary(const fs::path& directory) : directory_(directory) {
    fs::create_directories(directory_ / "leer" / "tiefer");
    fs::create_directories(directory_ / "innen");
    for (int i = 0; i < 10; ++i) {
        fs::create_directories(directory_ / ("leer" + std::to_string(i)));
        WriteFile(directory_ / ("f" + std::to_string(i)), "k");
        WriteFile(directory_ / "innen" / ("k" + std::to_string(i)), "k");
    }
    made_ = Snapshot(directory_);
}

LinkSwapper::LinkSwapper(const fs::path& canary, std::vector<SwapPlace> places)
    : canary_(canary), places_(std::move(places)) {
    // Started last, since Run reads the other members at once.
    thread_ = std::thread([this] { Run(); });
}

LinkSwapper::~LinkSwapper() {
    stop_ = true;
    // stop_ is read only between rounds, so the join waits until the current directory has been
    // moved back.
    thread_.join();
}

void LinkSwapper::Run() {
    std::error_code error;
    for (size_t i = 0; !stop_; ++i) {
        // places_ must not be empty, as the index is taken modulo its size.
        const SwapPlace& place = places_[i % places_.size()];
        fs::rename(place.directory, place.aside, error);
        if (error) continue;
        fs::create_directory_symlink(canary_, place.directory, error);
        std::this_thread::yield();
        // Removes the link itself, not the canary behind it.
        fs::remove(place.directory, error);
        fs::rename(place.aside, place.directory, error);
    }
}

std::vector<SwapPlace> NumberedPlaces(const fs::path& base, const fs::path& tree, int count) {
    std::vector<SwapPlace> places;
    for (int i = 0; i < count; ++i) {
        places.push_back({tree / ("sub" + std::to_string(i)), base / ("beiseite" + std::to_string(i))});
    }
    return places;
}

}  // namespace quorva::testing
