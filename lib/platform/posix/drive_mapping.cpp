// POSIX backend: generic UNIX code only.
#include "quorva/platform/backend.h"
#include "quorva/platform/posix/drive_mount.h"
#include "quorva/platform/posix/native_path.h"

namespace quorva::platform::backend {

// The result only says whether letter is A to Z in either case; a letter without a directory still
// returns true, with *mapped false. 'c' gives "QUORVA_DRIVE_C".
bool DriveMappingOf(char letter, std::string* variable, bool* mapped) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return false;
    *variable = std::string("QUORVA_DRIVE_") + letter;
    std::string directory;
    *mapped = posix::DriveDirectory(letter, &directory);
    return true;
}

bool DriveMountOf(char letter, std::string* directory, DriveMount* mount, std::string* measuredRoot) {
    if (!posix::DriveDirectory(letter, directory)) return false;
    // On false *mount is left unwritten; *measuredRoot is filled only for DriveMount::INSIDE.
    return posix::MountOfDirectory(*directory, mount, measuredRoot);
}

}  // namespace quorva::platform::backend
