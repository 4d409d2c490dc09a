// The fit check over names in every script and names the Win32 path rules
// would change: each file counts once, with its own size, in directories of
// such names too.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorva/content/content_total.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

struct Item {
    std::wstring path;
    uint64_t size;  // a directory when 0
};

void NoteUnreadable(const char* path, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(path);
}

TEST(SumContentNames, SumsWhatTheByteSizesSay) {
    testing::WideTree tree;
    const std::vector<Item> items = {
        {L"\u0141\u00f3d\u017a", 0},
        {L"\u0141\u00f3d\u017a\\\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.txt", 101},
        {L"\u65e5\u672c\u8a9e", 0},
        {L"\u65e5\u672c\u8a9e\\\U0001F600.txt", 203},
        {L"\u65e5\u672c\u8a9e\\b\u0101r.txt", 307},
        {L"\u65e5\u672c\u8a9e\\bar.txt", 401},
        {L"foo.", 0},
        {L"foo.\\aux.txt", 503},
        {L"foo", 0},
        {L"foo\\con", 601},
        {L"sp ", 0},
        {L"sp \\nul.txt", 709},
        {L"con", 0},
        {L"con\\com1.log", 811},
    };
    uint64_t expected = 0;
    uint64_t files = 0;
    for (const Item& item : items) {
        if (item.size == 0) {
            ASSERT_TRUE(tree.AddDirectory(item.path));
        } else {
            ASSERT_TRUE(tree.AddFile(item.path, item.size));
            expected += item.size;
            ++files;
        }
    }
    std::vector<std::string> unreadable;
    const ContentTotal total = SumContent(tree.RootText().c_str(), NoteUnreadable, &unreadable);
    EXPECT_TRUE(unreadable.empty()) << (unreadable.empty() ? "" : unreadable.front());
    EXPECT_EQ(total.bytes, expected);
    EXPECT_EQ(total.files, files);
    EXPECT_EQ(total.directories, 7u);  // the start and six below it
}

}  // namespace
}  // namespace quorva
