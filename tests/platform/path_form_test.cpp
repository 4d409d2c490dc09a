#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quorva/platform/path_style.h"
#include "support/drive_mapping.h"
#include "support/temp_dir.h"

namespace quorva::platform {
namespace {

// Paths in the forms the library hands out (a directory and a name joined
// with a backslash, a drive letter of the library's own, separators mixed)
// open with the C library once they are in the platform's form.
TEST(PlatformPathForm, WhatTheLibraryJoinedOpensWithTheCLibrary) {
    testing::TempDir tree;
    tree.AddFile("unter/a.txt", 3);
    std::vector<std::string> texts = {tree.Path() + "\\unter\\a.txt", tree.Path() + "/unter\\a.txt",
                                      tree.Path() + "\\unter/a.txt"};
    testing::DriveMapping drive(tree.Path());
    if (drive.Letter() != 0) {
        texts.push_back(std::string(1, drive.Letter()) + ":\\unter\\a.txt");
        texts.push_back(std::string(1, drive.Letter()) + ":\\unter/a.txt");
    } else {
        ADD_FAILURE() << "no drive letter for the tree: " << drive.WhyNot();
    }
    for (const std::string& text : texts) {
        const std::string form = PlatformPathForm(text.c_str());
        std::FILE* file = std::fopen(form.c_str(), "rb");
        EXPECT_NE(file, nullptr) << text << " as " << form;
        if (file != nullptr) (void)std::fclose(file);
    }
}

}  // namespace
}  // namespace quorva::platform
