// Makes a directory the working directory for one scope; the one before comes
// back when the scope ends, on failure too.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "quorva/platform/system_calls.h"

namespace quorva::testing {

class InsideDirectory {
public:
    explicit InsideDirectory(const std::string& directory) {
        char buffer[4096] = {};
        EXPECT_EQ(platform::Os().getWorkingDirectory(buffer, sizeof(buffer)), platform::OS_OK);
        before_ = buffer;
        EXPECT_EQ(platform::Os().changeDirectory(directory.c_str()), 0) << directory;
    }
    ~InsideDirectory() { (void)platform::Os().changeDirectory(before_.c_str()); }
    InsideDirectory(const InsideDirectory&) = delete;
    InsideDirectory& operator=(const InsideDirectory&) = delete;

private:
    std::string before_;
};

}  // namespace quorva::testing
