#include "support/directory_link.h"

#ifdef _WIN32
#include <process.h>  // the C runtime's _spawnl: cmd.exe runs no program without an extension
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "quorva/platform/system_calls.h"
#include "support/name_tokens.h"
#include "support/temp_dir.h"

namespace quorva::testing {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> hostLinksMade{false};

// The failure value is ruled out first, because its bits would otherwise be read as attributes.
bool ReportedAsLink(const std::string& path) {
    const uint32_t attributes = platform::Os().getAttributes(path.c_str());
    return attributes != platform::INVALID_ATTRIBUTES && (attributes & platform::ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & platform::ATTRIBUTE_REPARSE_POINT) != 0;
}

// Under wine: the host's ln, run in base, with a target relative to the link.
bool LinkByHostTool(const std::string& base, const std::string& target, const std::string& link) {
    const std::string hostLn = "Z:\\bin\\ln";
    if (platform::Os().getAttributes(hostLn.c_str()) == platform::INVALID_ATTRIBUTES) return false;
    std::string relativeTarget;
    for (const char c : link) {
        if (c == '/') relativeTarget += "../";
    }
    relativeTarget += target;
    char saved[4096] = "";
    if (platform::Os().getWorkingDirectory(saved, sizeof(saved)) != platform::OS_OK) return false;
    if (platform::Os().changeDirectory(base.c_str()) != 0) return false;
#ifdef _WIN32
    hostLinksMade = true;
    (void)_spawnl(_P_WAIT, hostLn.c_str(), "ln", "-s", relativeTarget.c_str(), link.c_str(), nullptr);
#else
    (void)relativeTarget;
#endif
    (void)platform::Os().changeDirectory(saved);
    // The host process may still be running when the call returns.
    const std::string path = base + "/" + link;
    for (int wait = 0; wait < 50 && !ReportedAsLink(path); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

}  // namespace

bool HostLinksMade() { return hostLinksMade; }

bool MakeDirectoryLink(const std::string& base, const std::string& target, const std::string& link,
                       std::string* reason) {
    const std::string path = base + "/" + link;
    std::error_code error;
    fs::create_directory_symlink(StandardPath(base + "/" + target), StandardPath(path), error);
    if (error && !LinkByHostTool(base, target, link)) {
        *reason = "no directory links here: " + error.message();
        return false;
    }
    if (!ReportedAsLink(path)) {
        *reason = "the platform does not report directory links as such here";
        return false;
    }
    return true;
}

bool PlatformRemovesDirectoryLinks(const std::string& base) {
    std::string reason;
    fs::create_directories(StandardPath(base + "/link-probe-target"));
    if (!MakeDirectoryLink(base, "link-probe-target", "link-probe", &reason)) return false;
    auto& os = platform::Os();
    const std::string link = base + "/link-probe";
    const std::string target = base + "/link-probe-target";
    // Wine 8 removes the empty directory the link points to and keeps the
    // link: the target must survive for the link's removal to count.
    if (os.deleteDirectory(link.c_str()) != 0) (void)os.removeFile(link.c_str());
    // Both halves are needed: the link is gone and its target is still there.
    const bool removed = os.getAttributes(link.c_str()) == platform::INVALID_ATTRIBUTES &&
                         os.getAttributes(target.c_str()) != platform::INVALID_ATTRIBUTES;
    std::error_code error;
    // The error code keeps a link that is already gone from mattering, and an exception from
    // replacing the answer.
    fs::remove(StandardPath(link), error);
    fs::remove(StandardPath(target), error);
    return removed;
}

bool PlatformOpensLinksAsThemselves(const std::string& base) {
    std::string reason;
    fs::create_directories(StandardPath(base + "/open-probe-target"));
    if (!MakeDirectoryLink(base, "open-probe-target", "open-probe", &reason)) return false;
    auto& os = platform::Os();
    bool itself = false;
    platform::DirectoryHandle directory = platform::NO_DIRECTORY;
    if (os.openDirectory(base.c_str(), &directory) == platform::OS_OK) {
        platform::EntryStatus status{};
        // The temporary that owns the token's bytes lives until the end of this full expression,
        // so the token stays valid through the call.
        itself = os.statusAt(directory, AsciiToken("open-probe").Token(), &status) == platform::OS_OK &&
                 (status.flags & platform::LISTED_LINK) != 0;
        os.closeDirectory(directory);
    }
    std::error_code error;
    fs::remove(StandardPath(base + "/open-probe"), error);
    fs::remove(StandardPath(base + "/open-probe-target"), error);
    return itself;
}

}  // namespace quorva::testing
