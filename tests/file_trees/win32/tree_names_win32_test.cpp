// Windows: a tree's names travel from the search to the copy or delete as the
// file system gave them. Names the code page cannot carry, names the Win32
// path rules would change ("foo.", "sp "), two names the legacy code page
// renders alike, and device names are copied and deleted like any other.
#include <gtest/gtest.h>

#include <string>

#include "quorva/file_trees/tree_copy.h"
#include "quorva/file_trees/tree_delete.h"
#include "support/wide_tree.h"

namespace quorva {
namespace {

using testing::WideTree;

const wchar_t* const NAMES[] = {
    L"bar.txt",
    L"b\u0101r.txt",  // bār: best fit would make it "bar.txt"
    L"\u65E5\u672C.txt",  // 日本
    L"\u0141\u00F3d\u017A.txt",  // Łódź
    L"\u03B1\u03B2\u03B3.txt",  // αβγ
    L"\xD83D\xDE00.txt",  // an emoji: a surrogate pair
    L"foo",
    L"foo.",
    L"sp ",
    L"aux.txt",
    L"con",
    L"nul.txt",
    L"com1.log",
};

void Fill(const WideTree& tree, const std::wstring& folder) {
    ASSERT_TRUE(tree.AddDirectory(folder));
    ASSERT_TRUE(tree.AddDirectory(folder + L"\\tief."));
    for (const wchar_t* name : NAMES) {
        ASSERT_TRUE(tree.AddFile(folder + L"\\" + name, 3)) << static_cast<const void*>(name);
        ASSERT_TRUE(tree.AddFile(folder + L"\\tief.\\" + name, 5)) << static_cast<const void*>(name);
    }
}

TEST(TreeNamesWin32, CopyTreeCopiesEveryNameAsItIs) {
    WideTree tree;
    Fill(tree, L"quelle");
    const std::string pattern = tree.RootText() + "\\quelle\\*.*";
    const std::string target = tree.RootText() + "\\ziel";
    EXPECT_EQ(0, CopyTree(pattern.c_str(), target.c_str()));
    for (size_t i = 0; i < sizeof(NAMES) / sizeof(NAMES[0]); ++i) {
        EXPECT_TRUE(tree.Exists(std::wstring(L"ziel\\") + NAMES[i])) << "name " << i;
        EXPECT_TRUE(tree.Exists(std::wstring(L"ziel\\tief.\\") + NAMES[i])) << "name " << i;
        EXPECT_TRUE(tree.Exists(std::wstring(L"quelle\\") + NAMES[i])) << "name " << i;
    }
}

TEST(TreeNamesWin32, DeleteTreeDeletesEveryNameAndTheTree) {
    WideTree tree;
    Fill(tree, L"weg");
    ASSERT_TRUE(tree.AddFile(L"bleibt.txt", 1));
    const std::string text = tree.RootText() + "\\weg";
    EXPECT_EQ(0, DeleteTree(text.c_str(), 1, 1));
    EXPECT_FALSE(tree.Exists(L"weg"));
    EXPECT_TRUE(tree.Exists(L"bleibt.txt"));
}

TEST(TreeNamesWin32, DeleteTreeByPatternLeavesNamesThatDoNotMatch) {
    WideTree tree;
    Fill(tree, L"muster");
    const std::string pattern = tree.RootText() + "\\muster\\*.txt";
    EXPECT_EQ(0, DeleteTree(pattern.c_str(), 0, 0));
    for (size_t i = 0; i < sizeof(NAMES) / sizeof(NAMES[0]); ++i) {
        const std::wstring name = NAMES[i];
        const bool txt = name.size() > 4 && name.compare(name.size() - 4, 4, L".txt") == 0;
        EXPECT_EQ(!txt, tree.Exists(L"muster\\" + name)) << "name " << i;
        EXPECT_EQ(!txt, tree.Exists(L"muster\\tief.\\" + name)) << "name " << i;
    }
}

}  // namespace
}  // namespace quorva
