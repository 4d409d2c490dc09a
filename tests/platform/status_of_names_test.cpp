// The records of a batch read say of each entry what the single status call
// says of its name, on every backend, for more entries than one batch holds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/handle_fixture.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

using platform::EntryStatus;
using platform::Os;

// Both parts are copies, since ReadListing hands the same buffer to the next read and whatever
// still pointed into it would then show other entries.
struct Listed {
    TokenBytes token;
    platform::ListedEntry record;
};

// Every record of directory, read in batches of the smallest buffer, by name.
std::map<std::string, Listed> ReadListing(platform::DirectoryHandle directory) {
    std::map<std::string, Listed> listed;
    // Aligned to 8 because the records are read in place, through a cast of the buffer to
    // ListedEntry.
    alignas(8) char buffer[platform::DIRECTORY_BATCH_MINIMUM];
    platform::DirectoryBatch batch{buffer, sizeof(buffer), 0, 0, false};
    platform::OsResult read;
    // Two things end the loop: a failed read, or a good read that brings no entry. The check of
    // read behind the loop tells them apart, so a listing cut short by an error is not taken for a
    // whole one.
    while ((read = Os().readDirectoryBatch(directory, &batch)).Ok() && batch.count > 0) {
        const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
        // The count ends the walk, not the pointer: NextListed is also applied to the last record,
        // but its result is then never read.
        for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
            const platform::NameToken token = platform::ListedToken(entry);
            listed[platform::ListedName(entry)] =
                Listed{TokenBytes{std::string(static_cast<const char*>(token.data), token.bytes)}, *entry};
        }
    }
    EXPECT_EQ(read, platform::OsCode::OK);
    return listed;
}

TEST(StatusOfNames, ABatchReadAnswersAsTheSingleStatusCallForEveryName) {
    TempDir tree;
    std::vector<std::string> names;
    // Sizes run 0, 101, 202 up to 15049, no two alike, so a record paired with a neighbour's name
    // shows up as a wrong size.
    for (int i = 0; i < 150; ++i) {
        names.push_back("datei" + std::to_string(i) + ".bin");
        tree.AddFile("box/" + names.back(), static_cast<uint64_t>(i) * 101);
    }
    tree.AddFile("box/schreibgeschuetzt.txt", 5);
    ASSERT_EQ(Os().setAttributes((tree / "box/schreibgeschuetzt.txt").c_str(), platform::ATTRIBUTE_READONLY),
              platform::OS_OK);
    // Creates the directory on the way. Only verzeichnis belongs to the listing of box, so 150 + 2
    // = 152 names are expected and innen.txt is not among them.
    tree.AddFile("box/verzeichnis/innen.txt", 1);
    names.push_back("schreibgeschuetzt.txt");
    names.push_back("verzeichnis");

    DirectoryOwner box;
    ASSERT_RESULT(platform::OS_OK, Os().openDirectory((tree / "box").c_str(), &box.handle));
    const std::map<std::string, Listed> listed = ReadListing(box.handle);
    ASSERT_EQ(listed.size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto found = listed.find(name);
        ASSERT_NE(found, listed.end());
        const platform::ListedEntry& record = found->second.record;
        EntryStatus single;
        // The lookup goes by the token kept from the read, not by one built from the name.
        ASSERT_RESULT(platform::OS_OK, Os().statusAt(box.handle, found->second.token.Token(), &single));
        EXPECT_EQ(single.kind, record.kind);
        // The status call tells read-only by the attribute word.
        EXPECT_EQ(single.flags, record.flags & ~platform::LISTED_READ_ONLY);
        EXPECT_EQ(single.size, record.size);
        if (record.kind == platform::LISTED_FILE) {
            EXPECT_EQ((single.attributes & platform::ATTRIBUTE_READONLY) != 0,
                      (record.flags & platform::LISTED_READ_ONLY) != 0);
        }
    }
    // Fixed values besides the comparison: two calls that agree on the same wrong answer would
    // pass the loop above.
    EXPECT_EQ(listed.at("datei149.bin").record.size, 149u * 101u);
    EXPECT_EQ(listed.at("verzeichnis").record.kind, platform::LISTED_DIRECTORY);
    EXPECT_NE(listed.at("schreibgeschuetzt.txt").record.flags & platform::LISTED_READ_ONLY, 0u);
}

}  // namespace
}  // namespace quorva::testing
