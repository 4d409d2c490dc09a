/*
 * Checks the two translations around a walk of the system folder on 64-bit Windows: PathToWalk
 * turns a user's path into the one really read, and PathAsGiven turns what was met there back into
 * the user's wording. The tests install their own functions in the table of system calls, and
 * these answer from one global that a test fills before it calls the tool's code. PathAsGiven
 * works on texts alone and needs no such setup. The last test runs the whole tool on real files
 * and expects both directions in its verdict and messages.
 */
#include "quorva/platform/path_style.h"
#include "quorva/platform/platform_facts.h"
#include "tool/system_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped_system_calls.h"
#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace quorva::tool {
namespace {

constexpr uint64_t GIB = 1ull << 30;

// The facts a 32-bit program on 64-bit Windows gets, or none; the full path
// of a relative text is formed below a working directory in System32.
struct Redirection {
    bool active = false;
    std::string system;
    std::string native;
    int fullPathCalls = 0;
};
// Global because the installed functions are plain functions that capture nothing. It outlives a
// test, so each test that uses it assigns all four fields first, which also sets the call count
// back to 0.
Redirection redirection;

void ReportRedirection(platform::FolderRedirection* facts) {
    facts->active = redirection.active;
    facts->systemDirectory = redirection.system;
    facts->nativeSystemDirectory = redirection.native;
}

// Counts its calls and always succeeds. A text with a drive colon or two leading separators counts
// as full and is returned unchanged; "drivers" becomes "C:\Windows\System32\drivers".
bool FullPathInSystem32(const char* path, std::string* full) {
    ++redirection.fullPathCalls;
    const std::string text = path;
    if (text.size() >= 2 && (text[1] == ':' || (platform::IsSeparator(text[0]) && platform::IsSeparator(text[1])))) {
        *full = text;
    } else {
        *full = "C:\\Windows\\System32\\" + text;
    }
    return true;
}

TEST(PathToWalk, ReachesTheRealSystemFolderUnderRedirectionAndNothingElseChanges) {
    testing::ScopedSystemCalls calls;
    calls->folderRedirectionOf = ReportRedirection;
    calls->fullPath = FullPathInSystem32;
    redirection = {true, "C:\\Windows\\System32", "C:\\Windows\\Sysnative", 0};
    // The system folder is matched without regard to case or kind of separator, and only the
    // matched part is replaced by the native folder's spelling. The rest keeps its own separators:
    // "C:/Windows/System32/config" loses its first 19 characters and keeps "/config". A device
    // prefix stays in front. The match must end at a separator or at the end of the text, so
    // "System32x" is another folder. The empty text stays empty, although its full path here would
    // lie in System32.
    const struct {
        const char* given;
        const char* walked;
    } cases[] = {
        {"C:\\Windows\\System32", "C:\\Windows\\Sysnative"},
        {"C:\\Windows\\System32\\", "C:\\Windows\\Sysnative\\"},
        {"c:\\WINDOWS\\system32\\drivers\\etc", "C:\\Windows\\Sysnative\\drivers\\etc"},
        {"C:/Windows/System32/config", "C:\\Windows\\Sysnative/config"},
        {"\\\\?\\C:\\Windows\\System32\\x", "\\\\?\\C:\\Windows\\Sysnative\\x"},
        // Every device form names the same folder.
        {"\\\\.\\C:\\windows\\system32\\x", "\\\\.\\C:\\Windows\\Sysnative\\x"},
        {"//./C:/windows/system32/x", "//./C:\\Windows\\Sysnative/x"},
        {"//?/C:/windows/system32", "//?/C:\\Windows\\Sysnative"},
        {"drivers", "C:\\Windows\\Sysnative\\drivers"},
        {".", "C:\\Windows\\Sysnative\\."},
        // Not below the system folder.
        {"C:\\Windows\\System32x", "C:\\Windows\\System32x"},
        {"C:\\Windows\\SysWOW64", "C:\\Windows\\SysWOW64"},
        {"C:\\Windows", "C:\\Windows"},
        {"D:\\Windows\\System32", "D:\\Windows\\System32"},
        {"\\\\server\\c$\\Windows\\System32", "\\\\server\\c$\\Windows\\System32"},
        {"\\\\?\\D:\\Windows\\System32", "\\\\?\\D:\\Windows\\System32"},
        {"\\\\?\\UNC\\server\\Windows\\System32", "\\\\?\\UNC\\server\\Windows\\System32"},
        {"\\\\x\\C:\\Windows\\System32", "\\\\x\\C:\\Windows\\System32"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PathToWalk(c.given), c.walked) << c.given;

    // The reported folder may end in a separator. The match must still leave exactly one before
    // "a", neither two nor none.
    redirection.system = "C:\\Windows\\System32\\";
    EXPECT_EQ(PathToWalk("C:\\Windows\\System32\\a"), "C:\\Windows\\Sysnative\\a")
        << "a system folder reported with its separator";
}

TEST(PathToWalk, LeavesEveryPathAloneWithoutRedirection) {
    testing::ScopedSystemCalls calls;
    calls->folderRedirectionOf = ReportRedirection;
    calls->fullPath = FullPathInSystem32;
    redirection = {false, "C:\\Windows\\System32", "C:\\Windows\\Sysnative", 0};
    for (const char* path : {"C:\\Windows\\System32", "drivers", "S:"}) EXPECT_EQ(PathToWalk(path), path);
    EXPECT_EQ(redirection.fullPathCalls, 0) << "the full path is asked for only under redirection";
    // From here the full path fails while redirection is on, so PathToWalk has nothing to compare
    // with the system folder and must return the relative text.
    calls->fullPath = [](const char*, std::string*) { return false; };
    redirection.active = true;
    EXPECT_EQ(PathToWalk("drivers"), "drivers") << "a path without a full form stays";
}

TEST(PathAsGiven, NamesWhatTheWalkMetBelowThePathTheUserGave) {
    // The walked text is cut from the front of what was met and the given text takes its place:
    // "C:\Windows\Sysnative\a\b" leaves "\a\b", which goes behind "C:\Windows\System32". Exactly
    // one separator joins the parts, whichever side brought one. If nothing is left, the given
    // text stands alone, as with "."; a path outside the walked folder, such as "T:\anders", is
    // returned unchanged.
    const struct {
        const char* met;
        const char* walked;
        const char* given;
        std::string named;
    } cases[] = {
        {"C:\\Windows\\Sysnative\\a\\b", "C:\\Windows\\Sysnative", "C:\\Windows\\System32",
         "C:\\Windows\\System32\\a\\b"},
        {"C:\\Windows\\Sysnative\\a", "C:\\Windows\\Sysnative", "c:\\windows\\system32\\", "c:\\windows\\system32\\a"},
        // A path given without a separator at its end gets the platform's.
        {"C:\\Windows\\Sysnative\\a", "C:\\Windows\\Sysnative\\", "drivers",
         std::string("drivers") + platform::PathSeparator() + "a"},
        {"C:\\Windows\\Sysnative", "C:\\Windows\\Sysnative", ".", "."},
        {"S:\\x\\y", "S:\\x", "S:\\x", "S:\\x\\y"},
        {"T:\\anders", "C:\\Windows\\Sysnative", "C:\\Windows\\System32", "T:\\anders"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathAsGiven(c.met, c.walked, c.given), c.named) << c.met;
}

// A real tree: the fit check of the "system folder" reads the folder the
// redirection names instead, and names what it met there as below the
// folder the user gave.
TEST(PathToWalk, TheFitCheckCountsTheRealFolderAndNamesTheGivenOne) {
    testing::TempDir tree;
    tree.AddFile("System32/klein.bin", 100);
    // 4 * GIB is 4294967296 bytes, one more than the largest file FAT32 can hold, so this file
    // fails on its own size as well as on the free space.
    tree.AddFile("Sysnative/gross.bin", 4 * GIB);
    const std::string given = tree / "System32";

    testing::ScopedSystemCalls calls;
    calls->folderRedirectionOf = ReportRedirection;
    // 1000 bytes print as 0.00 MB, yet the 100 bytes of klein.bin fit: they take one unit of 512.
    calls->diskFreeBytes = [](const char*, uint64_t* available) -> platform::OsResult {
        *available = 1000;
        return platform::OsCode::OK;
    };
    calls->volumeLayout = [](const char*, platform::VolumeLayout* layout) -> platform::OsResult {
        layout->format = platform::VolumeFormat::FAT32;
        layout->unit = 512;
        return platform::OsCode::OK;
    };
    const std::string fits = "Freie Speichergroesse: 0.00 MB ... Pfad passt auf das Laufwerk";
    const std::string doesNotFit = "Freie Speichergroesse: 0.00 MB ... Pfad passt nicht auf das Laufwerk";

    // Both runs see the same tree and the same arguments; only the active flag differs. The change
    // of verdict therefore shows which folder was counted.
    redirection = {false, given, tree / "Sysnative", 0};
    testing::ToolRun run = testing::RunTool({"R:", "/P=" + given, "/X"});
    EXPECT_EQ(testing::Screen(run.out), std::vector<std::string>{fits});
    EXPECT_EQ(run.code, 0);

    redirection.active = true;
    run = testing::RunTool({"R:", "/P=" + given, "/X"});
    EXPECT_EQ(testing::Screen(run.out), std::vector<std::string>{doesNotFit});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "");

    // /C adds the message about the single file. It must name the file below the given folder,
    // although the file was found in the other one.
    run = testing::RunTool({"R:", "/P=" + given, "/C", "/X"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Fehler: Die Datei " + given), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("gross.bin ist 4 GB"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Sysnative"), std::string::npos) << "named by the folder the user gave: " << run.err;
}

}  // namespace
}  // namespace quorva::tool
