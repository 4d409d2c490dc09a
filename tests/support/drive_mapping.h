// A drive letter whose root is a directory of the test's own, for as long as
// the object lives: on POSIX through QUORVA_DRIVE_<LETTER>, under wine through
// a link in the prefix's dosdevices. Windows itself keeps "." and ".." in a
// subst drive's root, so only a real, empty volume (or wine) shows a root
// without any entry.
#pragma once

#include <string>

namespace quorva::testing {

class DriveMapping {
public:
    // directory in the library's notation of the running platform.
    explicit DriveMapping(const std::string& directory);
    ~DriveMapping();
    DriveMapping(const DriveMapping&) = delete;
    DriveMapping& operator=(const DriveMapping&) = delete;

    // The mapped letter, or 0 when no letter could be mapped here; why not.
    char Letter() const { return letter_; }
    const std::string& WhyNot() const { return whyNot_; }

private:
    char letter_ = 0;
    std::string whyNot_;
    std::string link_;
};

}  // namespace quorva::testing
