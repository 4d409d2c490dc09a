// The scanner's copy of a tree's files is the tree engine's copy: private
// files and folders stay private, a file with holes keeps them, and a
// destination inside the source is never copied into itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quorva/scan/dir_scanner.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<char> Writable(const std::string& text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(text.size() + 600, '\0');
    return buffer;
}

struct stat StatusOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

TEST(CopyFilesInTreeModes, PrivateStaysPrivateAndHolesStayHoles) {
    TempDir temp;
    const std::string& base = temp.Path();
    fs::create_directories(base + "/q/geheim");
    std::ofstream(base + "/q/geheim/brief.txt") << "nur fuer mich";
    std::ofstream(base + "/q/programm") << "#!/bin/sh\n";
    {
        std::ofstream(base + "/q/loch.bin").close();
        fs::resize_file(base + "/q/loch.bin", 64 << 20);
        std::fstream out(base + "/q/loch.bin", std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(32 << 20);
        out << std::string(4096, 'l');
    }
    ASSERT_EQ(chmod((base + "/q/geheim").c_str(), 0700), 0);
    ASSERT_EQ(chmod((base + "/q/geheim/brief.txt").c_str(), 0600), 0);
    ASSERT_EQ(chmod((base + "/q/programm").c_str(), 0750), 0);
    const mode_t saved = umask(022);
    DirScanner scanner;
    std::vector<char> src = Writable(base + "/q");
    // The destination inside the source is left out of the walk.
    std::vector<char> dst = Writable(base + "/q/ziel");
    EXPECT_EQ(scanner.CopyFilesInTree(src.data(), dst.data()), 0);
    umask(saved);
    EXPECT_EQ(StatusOf(base + "/q/ziel/geheim").st_mode & 07777, 0700u);
    EXPECT_EQ(StatusOf(base + "/q/ziel/geheim/brief.txt").st_mode & 07777, 0600u);
    EXPECT_EQ(StatusOf(base + "/q/ziel/programm").st_mode & 07777, 0750u);
    EXPECT_FALSE(fs::exists(base + "/q/ziel/ziel"));
    const struct stat source = StatusOf(base + "/q/loch.bin");
    const struct stat copy = StatusOf(base + "/q/ziel/loch.bin");
    EXPECT_EQ(copy.st_size, source.st_size);
    if (static_cast<uint64_t>(source.st_blocks) * 512 < (1u << 20)) {
        EXPECT_LE(copy.st_blocks, source.st_blocks + 128) << "the holes were written";
    }
}

}  // namespace
}  // namespace quorva
