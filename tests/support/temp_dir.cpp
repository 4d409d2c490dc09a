#include "support/temp_dir.h"

#ifdef _WIN32
#include <process.h>  // the C runtime's _spawnl, for the host's rm under wine
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "quorva/platform/system_calls.h"
#include "support/directory_link.h"

namespace fs = std::filesystem;

namespace quorva::testing {

// Test names use either separator; the standard library takes slashes everywhere.
fs::path StandardPath(const std::string& path) {
    std::string text = path;
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return fs::path(text);
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::mt19937_64 random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        const fs::path candidate =
            base / ("quorva-test-" + std::to_string(random() % 1000000000) + "-" + std::to_string(counter++));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            path_ = fs::canonical(candidate).string();
            return;
        }
    }
}

namespace {

// Under wine the standard library takes the host's links for the
// directories they point to: removing a tree with one in it empties the
// target and may never end. The host's rm removes links as links.
void RemoveByHostTool(const std::string& path) {
#ifdef _WIN32
    const fs::path whole(path);
    char saved[4096] = "";
    if (platform::Os().getWorkingDirectory(saved, sizeof(saved)) != platform::OS_OK) return;
    if (platform::Os().changeDirectory(whole.parent_path().string().c_str()) != 0) return;
    const std::string leaf = whole.filename().string();
    (void)_spawnl(_P_WAIT, "Z:\\bin\\rm", "rm", "-rf", leaf.c_str(), nullptr);
    (void)platform::Os().changeDirectory(saved);
    // The host process may still be running when the call returns.
    for (int wait = 0; wait < 50 && platform::Os().getAttributes(path.c_str()) != platform::INVALID_ATTRIBUTES;
         ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
#else
    (void)path;
#endif
}

}  // namespace

TempDir::~TempDir() {
    // A destructor lets nothing out: should the host's tool fail for want
    // of memory, remove_all below still takes the tree.
    try {
        if (HostLinksMade()) RemoveByHostTool(path_);
    } catch (const std::exception&) {
    }
    std::error_code error;
    // Read-only leftovers must not keep the folder alive.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(path_, error);
}

std::string TempDir::operator/(const std::string& relative) const { return path_ + "/" + relative; }

void TempDir::AddDirectory(const std::string& relative) const {
    fs::create_directories(StandardPath(*this / relative));
}

void TempDir::AddFile(const std::string& relative, uint64_t size, char fill) const {
    const fs::path file = StandardPath(*this / relative);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    constexpr uint64_t WRITTEN_LIMIT = 4u << 20;
    if (size <= WRITTEN_LIMIT) {
        const std::string block(static_cast<size_t>(size), fill);
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        return;
    }
    out.close();
    fs::resize_file(file, size);  // sparse where the file system allows
}

}  // namespace quorva::testing
