// The prefixed path forms at the door, read as Windows reads them: only
// \\?\ with backslashes stands as written; \\.\, //?/ and //./ are device
// paths that Windows normalises, held to MAX_PATH unless they take the long
// form; "UNC" after the prefix in any case names a share.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "quorva/platform/win32/native_path.h"

namespace quorva {
namespace {

using platform::win32::FullPathOf;
using platform::win32::IsRemotePath;
using platform::win32::SplitLastElement;
using platform::win32::WidePath;

std::string Narrow(const std::wstring& wide) { return std::string(wide.begin(), wide.end()); }

TEST(PathForms, WidePathsAsWindowsReadsThem) {
    const std::string deep(300, 'd');
    const std::wstring wideDeep(300, L'd');
    const struct {
        std::string text;
        std::wstring wide;
    } cases[] = {
        {"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:\\a\\..\\b"},  // literal: nothing resolved
        {"\\\\.\\T:\\x", L"\\\\.\\T:\\x"},  // short: Windows normalises it
        {"//?/C:/a/../b", L"//?/C:/a/../b"},
        // Long device paths: normalised, then the \\?\ form that lifts the limit.
        {"\\\\.\\C:\\" + deep + "\\sub\\..\\x", L"\\\\?\\C:\\" + wideDeep + L"\\x"},
        {"//./C:/" + deep + "/./x", L"\\\\?\\C:\\" + wideDeep + L"\\x"},
        {"//?/C:/" + deep + "/sub/../x", L"\\\\?\\C:\\" + wideDeep + L"\\x"},
        {"\\\\?\\C:\\" + deep + "\\..\\x", L"\\\\?\\C:\\" + wideDeep + L"\\..\\x"},  // literal at any length
        {"C:\\" + deep + "\\sub\\..\\x", L"\\\\?\\C:\\" + wideDeep + L"\\x"},
        {"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + wideDeep},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Narrow(WidePath(item.text.c_str())), Narrow(item.wide)) << item.text.substr(0, 40);
    }
}

TEST(PathForms, DevicePathsAreNormalisedLiteralOnesAreNot) {
    EXPECT_EQ(FullPathOf(L"//?/C:/a/../b"), L"\\\\?\\C:\\b");
    EXPECT_EQ(FullPathOf(L"\\\\.\\C:\\a\\.\\b"), L"\\\\.\\C:\\a\\b");
    EXPECT_EQ(FullPathOf(L"\\\\?\\C:\\a\\..\\b"), L"\\\\?\\C:\\a\\..\\b");
}

TEST(PathForms, UncAfterThePrefixInAnyCaseIsRemote) {
    const wchar_t* const remote[] = {L"\\\\?\\UNC\\server\\share\\x", L"\\\\?\\unc\\server\\share\\x",
                                     L"\\\\?\\Unc\\server\\share",    L"\\\\.\\UNC\\server\\share\\x",
                                     L"//?/unc/server/share/x",       L"\\\\server\\share\\x"};
    for (const wchar_t* path : remote) EXPECT_TRUE(IsRemotePath(path)) << Narrow(path);
    EXPECT_FALSE(IsRemotePath(L"\\\\?\\C:\\x"));
    EXPECT_FALSE(IsRemotePath(L"C:\\x"));
}

TEST(PathForms, TheLastElementOfEachForm) {
    const struct {
        const char* text;
        const wchar_t* parent;
        const wchar_t* last;
    } cases[] = {
        {"\\\\?\\unc\\server\\share\\x", L"\\\\?\\unc\\server\\share\\", L"x"},
        {"\\\\?\\UNC\\server\\share\\d\\x", L"\\\\?\\UNC\\server\\share\\d", L"x"},
        {"//?/C:/d/../name", L"\\\\?\\C:\\", L"name"},
        {"\\\\.\\C:\\d\\.\\name", L"\\\\.\\C:\\d", L"name"},
        {"\\\\?\\C:\\d\\name.", L"\\\\?\\C:\\d", L"name."},  // literal: the dot stays
    };
    for (const auto& item : cases) {
        std::wstring parent;
        std::wstring last;
        EXPECT_TRUE(SplitLastElement(item.text, &parent, &last)) << item.text;
        EXPECT_EQ(Narrow(parent), Narrow(item.parent)) << item.text;
        EXPECT_EQ(Narrow(last), Narrow(item.last)) << item.text;
    }
    std::wstring parent;
    std::wstring last;
    EXPECT_FALSE(SplitLastElement("\\\\?\\unc\\server\\share\\", &parent, &last)) << "a share's root";
}

}  // namespace
}  // namespace quorva
