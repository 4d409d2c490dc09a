// What another user may plant in a folder they can write to: a link, a named
// pipe. The trace log writes only into a regular file, through a link only
// when its owner vouches for it (the caller or the folder's owner), and never
// waits; the data folders are never made through such a link. Strangers'
// links are made by root and handed to nobody (lchown); without root those
// cases skip.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "file_trees/inside_directory.h"
#include "quorva/file_trees/data_folders.h"
#include "quorva/file_trees/trace_log.h"
#include "quorva/paths/startup_context.h"
#include "quorva/trees/directory_chain.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// base holds the shared folder (writable by everyone, owned by the caller)
// and, beside it, a private file and a private directory that only their
// owner may write.
class PlantedEntries : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(Shared());
        ASSERT_EQ(chmod(Shared().c_str(), 0777), 0);
        std::ofstream(Secret()) << "geheim\n";
        ASSERT_EQ(chmod(Secret().c_str(), 0600), 0);
        fs::create_directory(Private());
        saved_ = TheStartupContext();
        std::memset(&TheStartupContext(), 0, sizeof(StartupContext));
        std::strcpy(TheStartupContext().startDirectory, Shared().c_str());
    }
    void TearDown() override { TheStartupContext() = saved_; }

    fs::path Shared() const { return fs::path(base_.Path()) / "geteilt"; }
    fs::path Secret() const { return fs::path(base_.Path()) / "geheim.txt"; }
    fs::path Private() const { return fs::path(base_.Path()) / "privat"; }

    // A link in the shared folder, made as a stranger made it.
    bool PlantLink(const fs::path& target, const std::string& name) const {
        fs::create_symlink(target, Shared() / name);
        return lchown((Shared() / name).c_str(), NOBODY, static_cast<gid_t>(-1)) == 0;
    }
    static bool IsRoot() { return geteuid() == 0; }

    testing::TempDir base_;
    StartupContext saved_;
};

TEST_F(PlantedEntries, TheTraceLogNeverWritesThroughAStrangersLink) {
    if (!IsRoot()) GTEST_SKIP() << "a stranger's link needs root to hand it over (lchown)";
    ASSERT_TRUE(PlantLink(Secret(), TRACE_FILE_NAME));
    {
        testing::InsideDirectory inside(Shared().string());
        EXPECT_EQ(TraceLog("eingeschleust"), 0);
    }
    EXPECT_EQ(Read(Secret()), "geheim\n");
    EXPECT_TRUE(fs::is_symlink(Shared() / TRACE_FILE_NAME));
}

// A log its owner points elsewhere on purpose: the caller's own link, and
// a link of the folder's owner.
TEST_F(PlantedEntries, TheTraceLogFollowsALinkItsOwnerVouchesFor) {
    fs::create_symlink(Secret(), Shared() / TRACE_FILE_NAME);
    {
        testing::InsideDirectory inside(Shared().string());
        EXPECT_EQ(TraceLog("eigener Verweis"), 0);
    }
    EXPECT_NE(Read(Secret()).find(" : eigener Verweis\n"), std::string::npos);

    if (!IsRoot()) GTEST_SKIP() << "the folder owner's link needs root to hand both over (chown)";
    ASSERT_EQ(lchown((Shared() / TRACE_FILE_NAME).c_str(), NOBODY, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chown(Shared().c_str(), NOBODY, static_cast<gid_t>(-1)), 0);
    {
        testing::InsideDirectory inside(Shared().string());
        EXPECT_EQ(TraceLog("Verweis des Besitzers"), 0);
    }
    EXPECT_NE(Read(Secret()).find(" : Verweis des Besitzers\n"), std::string::npos);
}

// A pipe under the name is never opened (it would wait for a reader) nor,
// with a reader at its other end, written.
TEST_F(PlantedEntries, TheTraceLogNeverWaitsOnOrWritesIntoAPipe) {
    const fs::path pipe = Shared() / TRACE_FILE_NAME;
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    testing::InsideDirectory inside(Shared().string());
    EXPECT_EQ(TraceLog("ohne Leser"), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(TraceLog("mit Leser"), 0);
    char byte = 0;
    EXPECT_LE(read(reader, &byte, 1), 0) << "nothing reached the reader";
    close(reader);
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

TEST_F(PlantedEntries, DataFoldersAreNeverMadeThroughAStrangersLink) {
    if (!IsRoot()) GTEST_SKIP() << "a stranger's link needs root to hand it over (lchown)";
    ASSERT_TRUE(PlantLink(Private(), "daten"));
    EXPECT_STREQ(DataFilePath("k.dat", FOLDER_DATEN), "");
    std::strcpy(TheStartupContext().dataFolderOverrides[FOLDER_INI - FOLDER_DATEN], "daten\\ini");
    EXPECT_STREQ(DataFilePath("k.ini", FOLDER_INI), "");
    EXPECT_EQ(CreateDirectoryChain((Shared() / "daten" / "tief").c_str()), 1);
    EXPECT_TRUE(fs::is_empty(Private())) << "nothing was made behind the link";
}

TEST_F(PlantedEntries, DataFoldersGoThroughALinkItsOwnerMade) {
    fs::create_symlink(Private(), Shared() / "daten");
    std::strcpy(TheStartupContext().dataFolderOverrides[FOLDER_INI - FOLDER_DATEN], "daten\\ini");
    const std::string path = DataFilePath("k.ini", FOLDER_INI);
    EXPECT_EQ(path, Shared().string() + "\\daten\\ini\\k.ini");
    EXPECT_TRUE(fs::is_directory(Private() / "ini"));
}

}  // namespace
}  // namespace quorva
