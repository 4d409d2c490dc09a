// Copies into a Linux directory that folds letter case (casefold): a tmpfs
// mounted with casefold, else an ext4 image with the casefold feature. Needs
// root and a kernel that folds; skips with the reason otherwise.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_fixture.h"
#include "quorva/file_trees/tree_copy.h"
#include "quorva/scan/dir_scanner.h"
#include "support/temp_dir.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;
using testing::Snapshot;
using testing::TreeSnapshot;

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A directory that folds case below at, mounted for one test and gone when
// the object is, on failure too.
class CasefoldDirectory {
public:
    explicit CasefoldDirectory(const fs::path& at) : mount_(at / "mnt"), image_(at / "casefold.img") {
        fs::create_directories(mount_);
        if (geteuid() != 0) {
            reason_ = "needs root to mount";
            return;
        }
        mounted_ = Run("mount -t tmpfs -o casefold,size=8m none '" + mount_.string() + "'");
        if (!mounted_) {
            mounted_ = Run("truncate -s 16M '" + image_.string() + "'") &&
                       Run("mkfs.ext4 -q -F -O casefold '" + image_.string() + "'") &&
                       Run("mount -o loop '" + image_.string() + "' '" + mount_.string() + "'");
        }
        if (!mounted_) {
            reason_ = "neither a casefold tmpfs nor a casefold ext4 image mounts here (kernel without unicode?)";
            return;
        }
        const fs::path folding = mount_ / "ziel";
        fs::create_directories(folding);
        if (!Run("chattr +F '" + folding.string() + "'")) {
            reason_ = "chattr +F is refused";
            return;
        }
        testing::WriteFile(folding / "Probe", "");
        std::error_code error;
        if (!fs::exists(folding / "pROBE", error)) {
            reason_ = "the directory does not fold case";
            return;
        }
        fs::remove(folding / "Probe");
        folds_ = true;
    }
    ~CasefoldDirectory() {
        if (mounted_ && !Run("umount '" + mount_.string() + "'")) Run("umount -l '" + mount_.string() + "'");
        std::error_code error;
        fs::remove(image_, error);
    }
    CasefoldDirectory(const CasefoldDirectory&) = delete;
    CasefoldDirectory& operator=(const CasefoldDirectory&) = delete;

    bool Folds() const { return folds_; }
    const std::string& Reason() const { return reason_; }
    fs::path Directory() const { return mount_ / "ziel"; }

private:
    fs::path mount_;
    fs::path image_;
    bool mounted_ = false;
    bool folds_ = false;
    std::string reason_;
};

class CasefoldCopy : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path root(temp_.Path());
        for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
                 {"a.txt", "klein"},
                 {"A.txt", "gross"},
                 {"\xC3\xA4.txt", "klein"},
                 {"\xC3\x84.txt", "gross"},
                 {"b.txt", "neu"},
                 {"sub/x.txt", "2"},
                 {"Sub/x.txt", "1"},
                 {"sub/y.txt", "y"},
             }) {
            fs::create_directories((root / "q" / name).parent_path());
            testing::WriteFile(root / "q" / name, bytes);
        }
        folding_ = std::make_unique<CasefoldDirectory>(root);
        if (!folding_->Folds()) GTEST_SKIP() << folding_->Reason();
        // Older than the copy, of another case: replaced as ever.
        testing::WriteFile(folding_->Directory() / "B.TXT", "alt");
    }
    void TearDown() override { folding_.reset(); }

    // The destination by the names it answers to, whatever case it kept.
    void ExpectCopied(const std::string& label) const {
        const fs::path target = folding_->Directory();
        EXPECT_EQ(testing::ReadFile(target / "a.txt"), "gross") << label;
        EXPECT_EQ(testing::ReadFile(target / "\xC3\xA4.txt"), "gross") << label;
        EXPECT_EQ(testing::ReadFile(target / "b.txt"), "neu") << label;
        EXPECT_EQ(testing::ReadFile(target / "sub/x.txt"), "1") << label;
        EXPECT_EQ(testing::ReadFile(target / "sub/y.txt"), "y") << label;
        // One entry per fold, no temporary left.
        EXPECT_EQ(Snapshot(target).size(), 6u) << label;
    }

    testing::TempDir temp_;
    std::unique_ptr<CasefoldDirectory> folding_;
};

TEST_F(CasefoldCopy, CopyFilesInTreeKeepsTheFirstOfEachFold) {
    std::string source = temp_ / "q";
    std::string target = folding_->Directory().string();
    source.reserve(source.size() + 2);
    target.reserve(target.size() + 2);
    DirScanner scanner;
    EXPECT_EQ(scanner.CopyFilesInTree(source.data(), target.data()), 0);
    ExpectCopied("CopyFilesInTree");
}

TEST_F(CasefoldCopy, CopyTreeFailsAtTheSecondNameOfAFold) {
    EXPECT_EQ(CopyTree((temp_ / "q\\*.*").c_str(), folding_->Directory().string().c_str()), 1);
    // The first name in byte order is the one copied.
    EXPECT_EQ(testing::ReadFile(folding_->Directory() / "a.txt"), "gross");
}

}  // namespace
}  // namespace quorva
