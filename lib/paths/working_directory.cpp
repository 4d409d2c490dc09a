#include "quorva/paths/working_directory.h"

#include <cstring>

#include "quorva/basics/path_split.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

char* GetWorkingDirectory(char* buffer) {
    char work[WORKING_DIRECTORY_SIZE];
    std::memset(work, 0, sizeof(work));
    if (platform::Os().getWorkingDirectory(work, WORKING_DIRECTORY_SIZE - 1) != platform::OS_OK) work[0] = '\0';
    std::memcpy(buffer, work, std::strlen(work) + 1);
    return buffer;
}

int ChangeDriveAndDirectory(const char* path) {
    auto& os = platform::Os();
    // Only a text that names a drive selects one: the first letter of a
    // relative name such as "Rel\x" would otherwise switch to drive R:.
    if (path[0] != '\0' && path[1] == ':') (void)os.changeDrive(static_cast<unsigned char>(path[0]) - 64);
    return os.changeDirectory(path) == 0 ? 0 : -1;
}

SavedWorkingDirectory::SavedWorkingDirectory() : saved_(platform::Os().saveWorkingDirectory()) {}

SavedWorkingDirectory::~SavedWorkingDirectory() { platform::Os().releaseWorkingDirectory(saved_); }

int SavedWorkingDirectory::Restore() const { return platform::Os().restoreWorkingDirectory(saved_) == 0 ? 0 : -1; }

namespace {

using platform::IsSeparator;

// "C:\..." or "\..." (a UNC path among them): not measured from the
// working directory.
bool IsAbsolute(const char* path) {
    if (IsSeparator(path[0])) return true;
    return path[0] != '\0' && path[1] == ':' && IsSeparator(path[2]);
}

// Length of the directory part: everything before the last separator.
size_t DirectoryLength(const char* path) { return SplitAtLastSeparator(path).directory.size(); }

}  // namespace

LongPathRoute ChooseLongPathRoute(const char* path, const char* savedWorkingDirectory) {
    auto& os = platform::Os();
    size_t directoryLength = DirectoryLength(path);
    // A relative directory, "C:dir" too, lies below the working directory.
    if (!IsAbsolute(path)) directoryLength += std::strlen(savedWorkingDirectory) + 1;
    const bool wayBack = savedWorkingDirectory[0] != '\0';
    if (wayBack && directoryLength <= static_cast<size_t>(os.workingDirectoryLimit())) {
        return LongPathRoute::WORKING_DIRECTORY;
    }
    if (std::strlen(path) <= static_cast<size_t>(os.wholePathLimit())) return LongPathRoute::WHOLE_PATH;
    return LongPathRoute::UNREACHABLE;
}

}  // namespace quorva
