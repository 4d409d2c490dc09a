#include <gtest/gtest.h>

#include <cstdlib>

#include "quorva/platform/path_style.h"

namespace quorva::platform {
namespace {

// POSIX: the mapped drive's directory in place of the letter, every
// backslash a slash; a letter that maps to nothing keeps its place.
TEST(PlatformPathFormPosix, DrivesMappedAndEveryBackslashASlash) {
    unsetenv("QUORVA_DRIVE_C");
    setenv("QUORVA_DRIVE_S", "/srv/x", 1);
    unsetenv("QUORVA_DRIVE_Q");
    const struct {
        const char* path;
        const char* form;
    } cases[] = {
        {"/srv/x\\a.txt", "/srv/x/a.txt"},
        {"/srv/x\\a", "/srv/x/a"},
        {"C:\\proc/1/fdinfo", "/proc/1/fdinfo"},
        {"C:", "/"},
        {"s:\\unter\\a.txt", "/srv/x/unter/a.txt"},
        {"Q:\\a\\b", "Q:/a/b"},
        {"relativ\\b/c", "relativ/b/c"},
        {"/schon/richtig", "/schon/richtig"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PlatformPathForm(c.path), c.form) << c.path;
    unsetenv("QUORVA_DRIVE_S");
}

}  // namespace
}  // namespace quorva::platform
