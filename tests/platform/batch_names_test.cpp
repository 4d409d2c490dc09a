#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/handle_fixture.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::platform {
namespace {

// A directory of many long names read in the smallest batches: every name
// comes exactly once and no batch runs past its buffer, whatever the
// system's own entries look like (qemu-user hands a 32-bit program entries
// aligned to 4 bytes, tighter than the library's records).
TEST(BatchNames, LongNamesInSmallBatchesComeOnceEach) {
    testing::TempDir tree;
    std::set<std::string> made;
    for (int i = 0; i < 300; ++i) {
        // 40 bytes: a record of 64, an entry of 60 where entries align to 4.
        const std::string name = "datei_" + std::to_string(1000 + i) + "_" + std::string(29, 'x');
        tree.AddFile(name, static_cast<uint64_t>(i));
        made.insert(name);
    }
    testing::DirectoryOwner opened;
    ASSERT_EQ(Os().openDirectory(tree.Path().c_str(), &opened.handle), OS_OK);
    std::unique_ptr<uint64_t[]> buffer(new uint64_t[DIRECTORY_BATCH_MINIMUM / sizeof(uint64_t)]);
    DirectoryBatch batch{buffer.get(), DIRECTORY_BATCH_MINIMUM, 0, 0, false};
    std::multiset<std::string> listed;
    OsResult read;
    while ((read = Os().readDirectoryBatch(opened.handle, &batch)).Ok() && batch.count > 0) {
        ASSERT_LE(batch.used, DIRECTORY_BATCH_MINIMUM);
        const auto* entry = static_cast<const ListedEntry*>(batch.buffer);
        for (size_t i = 0; i < batch.count; ++i, entry = NextListed(entry)) listed.insert(ListedName(entry));
    }
    EXPECT_EQ(read, OsCode::OK);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), made);
    EXPECT_EQ(listed.size(), made.size()) << "a name came twice";
}

}  // namespace
}  // namespace quorva::platform
