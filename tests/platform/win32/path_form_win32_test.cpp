#include <gtest/gtest.h>

#include "quorva/platform/path_style.h"

namespace quorva::platform {
namespace {

// Windows: the library's paths are the system's; the text stays as it is.
TEST(PlatformPathFormWin32, TheTextAsItIs) {
    for (const char* path : {"C:\\Daten\\a.txt", "C:\\Daten/a.txt", "\\\\server\\share\\x", "a/b\\c", "S:", ""}) {
        EXPECT_EQ(PlatformPathForm(path), path);
    }
}

}  // namespace
}  // namespace quorva::platform
