// The permission bits of a tree copy: the source's, less the umask, as
// `cp -r` gives them; never wider than the source.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "quorva/file_trees/tree_copy.h"
#include "support/files_fixture.h"
#include "support/posix/umask_for.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

using testing::UmaskFor;

class CopyModesTest : public testing::FilesTest {
protected:
    std::string At(const std::string& relative) const { return (fs::path(temp_.Path()) / relative).string(); }
    // Keeps the setuid, setgid and sticky bits beside the nine permission bits, so that a copy
    // which carried them over would be noticed. lstat looks at the entry itself, not at what a
    // link points to.
    mode_t ModeOf(const std::string& relative) const {
        struct stat info {};
        EXPECT_EQ(lstat(At(relative).c_str(), &info), 0) << relative;
        return info.st_mode & 07777;
    }
    void ChangeMode(const std::string& relative, mode_t mode) const {
        ASSERT_EQ(chmod(At(relative).c_str(), mode), 0) << relative;
    }
};

TEST_F(CopyModesTest, CopiesGetTheSourceBitsLessTheUmask) {
    // The expected mode is the source's lower nine bits without those in the mask: 02775 loses
    // setgid to give 0775, and mask 022 leaves 0755. Mask 0 shows that the special bits go even
    // when the umask takes nothing.
    const struct {
        const char* name;
        bool directory;
        mode_t source;
        mode_t mask;
        mode_t expected;
    } cases[] = {
        {"privat.txt", false, 0600, 022, 0600},      {"privat_ordner", true, 0700, 022, 0700},
        {"programm", false, 0750, 022, 0750},        {"setuid", false, 04755, 022, 0755},
        {"setgid_ordner", true, 02775, 022, 0755},   {"sticky_ordner", true, 01777, 0, 0777},
        {"nur_lesen_umask_0", false, 0444, 0, 0444}, {"nur_lesen_umask_077", false, 0444, 077, 0400},
        {"offen_umask_077", false, 0666, 077, 0600}, {"ordner_umask_077", true, 0755, 077, 0700},
    };
    int round = 0;
    for (const auto& c : cases) {
        // Each case has its own numbered source and target, so the pattern *.* picks up one entry
        // only and no earlier copy is in the way.
        const std::string source = "q" + std::to_string(round);
        const std::string target = "z" + std::to_string(round++);
        const std::string file = source + "/" + c.name + (c.directory ? "/inhalt.txt" : "");
        temp_.AddFile(file, 10);
        // chmod comes after the file is made because it sets the bits exactly, while the mode
        // given at creation is subject to the umask.
        ChangeMode(source + "/" + c.name, c.source);
        {
            UmaskFor mask(c.mask);
            EXPECT_EQ(CopyTree((temp_ / (source + "\\*.*")).c_str(), (temp_ / target).c_str()), 0) << c.name;
        }
        EXPECT_EQ(ModeOf(target + "/" + c.name), c.expected) << c.name;
        // Applies to the two 0444 cases, whose copies lack the owner's write bit as well.
        if ((c.source & S_IWUSR) == 0) {
            EXPECT_NE(testing::AttributesOf(temp_ / (target + "/" + c.name)) & platform::ATTRIBUTE_READONLY, 0u)
                << c.name << ": a read-only source gives a read-only copy";
        }
    }
}

// The destination folder the copy makes gets the source root's bits; what
// was there keeps its own.
TEST_F(CopyModesTest, MadeFoldersGetTheirSourceBitsAndExistingOnesKeepTheirs) {
    temp_.AddFile("q/sub/a.txt", 10);
    temp_.AddFile("q/neu/b.txt", 10);
    ChangeMode("q", 0750);
    ChangeMode("q/sub", 0700);
    ChangeMode("q/neu", 0710);
    // Mask 022 takes nothing from 0750, 0700 or 0710, so the folders made by the copy must show
    // exactly their source's bits.
    UmaskFor mask(022);
    EXPECT_EQ(CopyTree((temp_ / "q\\*.*").c_str(), (temp_ / "ziel").c_str()), 0);
    EXPECT_EQ(ModeOf("ziel"), 0750u);
    EXPECT_EQ(ModeOf("ziel/sub"), 0700u);

    // The existing folders get modes unlike those of q and q/sub, since equal ones could not show
    // whether the copy had changed them. Only neu is missing here and takes its bits from the
    // source.
    temp_.AddDirectory("da/sub");
    ChangeMode("da", 0751);
    ChangeMode("da/sub", 0711);
    EXPECT_EQ(CopyTree((temp_ / "q\\*.*").c_str(), (temp_ / "da").c_str()), 0);
    EXPECT_EQ(ModeOf("da"), 0751u);
    EXPECT_EQ(ModeOf("da/sub"), 0711u);
    EXPECT_EQ(ModeOf("da/neu"), 0710u);
    // Keeping a folder's mode does not mean skipping the folder: its files are still copied into
    // it.
    EXPECT_TRUE(testing::PathExists(temp_ / "da/sub/a.txt"));
}

}  // namespace
}  // namespace quorva
