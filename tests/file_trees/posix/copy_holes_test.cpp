// A file with holes is copied with its holes: its data ranges alone are
// written, its bytes stay equal and its size is kept, a hole at its end too.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "quorva/file_trees/tree_copy.h"
#include "support/tmpfs_mount.h"
#include "support/files_fixture.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t MIB = 1 << 20;

struct Piece {
    uint64_t at;
    size_t bytes;
};

// Growing the empty file with resize_file writes no data, so whatever the pieces leave untouched
// can stay a hole. Each piece has its own seed, which helps to show data that lands at the wrong
// offset.
void WriteWithHoles(const std::string& path, uint64_t size, std::initializer_list<Piece> pieces) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, size);
    // Opening for in and out together keeps the contents; out alone would cut the file back to
    // zero bytes.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    unsigned seed = 1;
    for (const Piece& piece : pieces) {
        out.seekp(static_cast<std::streamoff>(piece.at));
        out << testing::PatternBytes(piece.bytes, seed++);
    }
}

// st_blocks counts units of 512 bytes whatever the file system's block size. A failed stat gives
// the largest value, so a missing copy cannot pass for a small one.
uint64_t AllocatedBytes(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_blocks) * 512 : UINT64_MAX;
}

bool SameBytes(const std::string& a, const std::string& b) {
    std::ifstream left(a, std::ios::binary);
    std::ifstream right(b, std::ios::binary);
    std::string one(MIB, '\0');
    std::string two(MIB, '\0');
    // A short read ends the loop, and comparing the counts exposes unequal lengths. A file of
    // exactly 200 MiB takes 200 full reads and one more of zero bytes on both sides.
    while (left && right) {
        left.read(&one[0], static_cast<std::streamsize>(one.size()));
        right.read(&two[0], static_cast<std::streamsize>(two.size()));
        if (left.gcount() != right.gcount() ||
            one.compare(0, static_cast<size_t>(left.gcount()), two, 0, static_cast<size_t>(right.gcount())) != 0) {
            return false;
        }
    }
    return !left && !right;
}

TEST(CopyHoles, AFileWithHolesIsCopiedWithItsHoles) {
    testing::TempDir temp;
    std::string base = temp.Path();
    // Where the temporary folder keeps no holes, a small tmpfs does: a copy
    // that wrote its holes would not even fit there.
    std::unique_ptr<testing::TmpfsMount> tmpfs;
    WriteWithHoles(base + "/probe.bin", 64 * MIB, {{32 * MIB, 4096}});
    if (AllocatedBytes(base + "/probe.bin") > MIB) {
        // The pointer is declared outside this block so that the mount lasts until the test ends.
        tmpfs = std::make_unique<testing::TmpfsMount>(temp / "klein", 32 * MIB);
        if (!tmpfs->Mounted()) GTEST_SKIP() << "the temporary folder keeps no holes, and " << tmpfs->Reason();
        base = temp / "klein";
    }
    // Data in the middle with a hole at the end, data at both ends around one hole, and pieces
    // whose offsets and lengths fit no block boundary.
    const struct {
        const char* name;
        uint64_t size;
        std::initializer_list<Piece> pieces;
    } cases[] = {
        {"mitte.bin", 200 * MIB, {{100 * MIB, 4096}}},
        {"anfang_und_ende.bin", 50 * MIB, {{0, 4096}, {50 * MIB - 4096, 4096}}},
        {"ungerade.bin", 7 * MIB + 13, {{MIB + 1, 10}, {5 * MIB + 7, 70000}}},
    };
    for (const auto& c : cases) WriteWithHoles(base + "/q/" + c.name, c.size, c.pieces);
    ASSERT_EQ(CopyTree((base + "\\q\\*.bin").c_str(), (base + "\\z").c_str()), 0);
    for (const auto& c : cases) {
        const std::string source = base + "/q/" + c.name;
        const std::string copy = base + "/z/" + c.name;
        EXPECT_EQ(testing::SizeOf(copy), c.size) << c.name;
        // The 64 KiB leave room for different rounding to blocks. With 4 KiB allocated in
        // mitte.bin the copy may take 68 KiB, far from the 200 MiB of a full write.
        EXPECT_LE(AllocatedBytes(copy), AllocatedBytes(source) + uint64_t{64} * 1024) << c.name;
        EXPECT_TRUE(SameBytes(source, copy)) << c.name;
    }
}

}  // namespace
}  // namespace quorva
