/*
 * Points an environment variable at a directory for the object's lifetime. A variable set
 * beforehand is left untouched, and whyNot_ says so.
 */
#include "support/drive_mapping.h"

#include <cstdlib>

namespace quorva::testing {

namespace {
constexpr const char* VARIABLE = "QUORVA_DRIVE_Q";
}  // namespace

DriveMapping::DriveMapping(const std::string& directory) {
    if (std::getenv(VARIABLE) != nullptr) {
        whyNot_ = std::string(VARIABLE) + " is set already";
        return;
    }
    setenv(VARIABLE, directory.c_str(), 1);
    letter_ = 'Q';
}

DriveMapping::~DriveMapping() {
    if (letter_ != 0) unsetenv(VARIABLE);
}

}  // namespace quorva::testing
