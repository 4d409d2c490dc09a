#include "support/directory_link.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {

namespace fs = std::filesystem;

namespace {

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
    if (!platform::Os().getWorkingDirectory(saved, sizeof(saved))) return false;
    if (platform::Os().changeDirectory(base.c_str()) != 0) return false;
    const std::string command = hostLn + " -s " + relativeTarget + " " + link;
    (void)std::system(command.c_str());
    platform::Os().changeDirectory(saved);
    // The host process may still be running when the call returns.
    const std::string path = base + "/" + link;
    for (int wait = 0; wait < 50 && !ReportedAsLink(path); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

}  // namespace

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

}  // namespace quorva::testing
