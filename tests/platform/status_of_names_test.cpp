// The status of many names at once answers for each name what the single
// status call does, on every backend, for more names than one batch holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/handle_fixture.h"
#include "quorva/platform/system_calls.h"
#include "support/temp_dir.h"

namespace quorva::testing {
namespace {

using platform::EntryStatus;
using platform::Os;

TEST(StatusOfNames, AnswersAsTheSingleStatusCallForEveryName) {
    TempDir tree;
    std::vector<std::string> names;
    for (int i = 0; i < 150; ++i) {
        names.push_back("datei" + std::to_string(i) + ".bin");
        tree.AddFile("box/" + names.back(), static_cast<uint64_t>(i) * 101);
    }
    tree.AddFile("box/schreibgeschuetzt.txt", 5);
    ASSERT_EQ(Os().setAttributes((tree / "box/schreibgeschuetzt.txt").c_str(), platform::ATTRIBUTE_READONLY),
              platform::OS_OK);
    tree.AddFile("box/verzeichnis/innen.txt", 1);
    names.push_back("schreibgeschuetzt.txt");
    names.push_back("verzeichnis");

    std::vector<TokenBytes> tokens;
    for (const std::string& name : names) {
        tokens.push_back(ListedToken(tree / "box", name));
        ASSERT_FALSE(tokens.back().bytes.empty()) << name;
    }
    // A name that is not there, as the caller's own token.
    ParentOf missing(tree / "box/fehlt");
    ASSERT_RESULT(platform::OS_OK, missing.result);
    tokens.push_back(TokenBytes{std::string(reinterpret_cast<const char*>(missing.last.data), missing.last.bytes)});
    names.push_back("fehlt");

    std::vector<platform::NameToken> asked;
    for (const TokenBytes& token : tokens) asked.push_back(token.Token());
    std::vector<int> results(asked.size(), -1);
    std::vector<EntryStatus> statuses(asked.size());
    Os().statusOfNames(missing.directory.handle, asked.data(), asked.size(), results.data(), statuses.data());

    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EntryStatus single;
        const int result = Os().statusAt(missing.directory.handle, asked[i], &single);
        EXPECT_RESULT(result, results[i]);
        if (result != platform::OS_OK) continue;
        EXPECT_EQ(single.kind, statuses[i].kind);
        EXPECT_EQ(single.flags, statuses[i].flags);
        EXPECT_EQ(single.size, statuses[i].size);
        EXPECT_EQ(single.attributes, statuses[i].attributes);
    }
    EXPECT_RESULT(platform::OS_GONE, results.back());
    EXPECT_EQ(statuses[149].size, 149u * 101u);
    EXPECT_EQ(statuses[151].kind, platform::LISTED_DIRECTORY);
    EXPECT_NE(statuses[150].attributes & platform::ATTRIBUTE_READONLY, 0u);
}

}  // namespace
}  // namespace quorva::testing
