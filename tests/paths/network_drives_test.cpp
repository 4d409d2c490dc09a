/*
 * Exercises reconnecting remembered network drives, one at a time, by path or all in a row, and
 * the free space query that reconnects first. A FakeNetwork in each test holds the remembered
 * shares and counts connection attempts, so the checks can see both the answer and whether the
 * platform was asked. Shares are set up before the calls, and later checks build on the state that
 * earlier calls left.
 */
#include "quorva/paths/network_drives.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "quorva/paths/drive_space.h"
#include "support/scoped_system_calls.h"

namespace quorva {
namespace {

using testing::FakeNetwork;

TEST(ReconnectNetworkDrive, AnswersEveryResult) {
    FakeNetwork network;
    network.Remember('K', "\\\\server\\share", /*connected=*/false);
    network.Remember('L', "\\\\server\\open", /*connected=*/true);
    network.Remember('M', "\\\\server\\gone", /*connected=*/false);
    network.RefuseConnection('M');
    network.Remember('N', std::string(1000, 'r'), /*connected=*/false);
    // 299 characters of UTF-8 (the wide buffer holds 300 with the terminator),
    // as the Windows backend narrows a share's name under the exe's code page.
    std::string wideLetters;
    // Each round adds one character of three bytes, 897 bytes in all, so a limit of 300 applied to
    // bytes instead of characters would refuse this name.
    for (int i = 0; i < 299; ++i) wideLetters += "\xE5\xA4\xA7";
    network.Remember('O', wideLetters, /*connected=*/false);

    EXPECT_EQ(ReconnectNetworkDrive(0), NO_DRIVE_LETTER);
    EXPECT_EQ(network.GetConnectionCalls(), 0) << "the character 0 must not reach the platform";
    EXPECT_EQ(ReconnectNetworkDrive('C'), NOT_RECONNECTED);
    EXPECT_EQ(ReconnectNetworkDrive('L'), ALREADY_CONNECTED);
    EXPECT_EQ(ReconnectNetworkDrive('M'), NOT_RECONNECTED);
    EXPECT_EQ(ReconnectNetworkDrive('N'), NOT_RECONNECTED) << "a remote name longer than the buffer";
    // C, L and N got their answers without an attempt, so the count stands at the one made for M.
    EXPECT_EQ(network.AddConnectionCalls(), 1) << "only the refused drive tried to connect";
    EXPECT_EQ(ReconnectNetworkDrive('O'), RECONNECTED) << "299 characters of three bytes each";
    EXPECT_TRUE(network.IsConnected('O'));
    EXPECT_EQ(network.AddConnectionCalls(), 2);

    // The lower-case letter reaches the drive remembered as K. The second call finds it connected
    // and adds no attempt, so the count goes from 2 to 3.
    EXPECT_EQ(ReconnectNetworkDrive('k'), RECONNECTED);
    EXPECT_TRUE(network.IsConnected('K'));
    EXPECT_EQ(ReconnectNetworkDrive('K'), ALREADY_CONNECTED);
    EXPECT_EQ(network.AddConnectionCalls(), 3);
}

TEST(ReconnectDriveOfPath, ReconnectsThePathsLetterOnly) {
    FakeNetwork network;
    network.Remember('K', "\\\\server\\share", false);
    // The first path names the very share K stands for, but without a drive letter it must not
    // connect K.
    ReconnectDriveOfPath("\\\\server\\share\\x");
    ReconnectDriveOfPath("relativ");
    ReconnectDriveOfPath("");
    EXPECT_FALSE(network.IsConnected('K'));
    ReconnectDriveOfPath(("k:\\" + std::string(1000, 'a')).c_str());
    EXPECT_TRUE(network.IsConnected('K'));
}

// Captures what a call prints on standard output.
std::string StandardOutputOf(void (*action)()) {
    (void)std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    action();
    (void)std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

TEST(ReconnectAllNetworkDrives, PrintsALinePerOpenedOrOpenDriveFromDToZ) {
    FakeNetwork network;
    network.Remember('A', "\\\\s\\a", false);  // never visited
    network.Remember('C', "\\\\s\\c", false);  // never visited
    network.Remember('E', "\\\\s\\e", false);
    network.Remember('G', "\\\\s\\g", true);
    network.Remember('Z', "\\\\s\\z", false);
    network.RefuseConnection('Z');
    network.AddLocalDrive('D');

    const std::string printed = StandardOutputOf([] { EXPECT_EQ(ReconnectAllNetworkDrives(true), 0); });
    // D is local and Z is refused, so neither gets a line, and the refusal does not change the
    // result 0.
    EXPECT_EQ(printed,
              "... Netzlaufwerk E geoeffnet\n"
              "... Netzlaufwerk G ist bereits geoeffnet\n");
    EXPECT_TRUE(network.IsConnected('E'));
    EXPECT_FALSE(network.IsConnected('A'));
    EXPECT_FALSE(network.IsConnected('C'));
}

TEST(ReconnectAllNetworkDrives, QuietRunReconnectsTheSameDrives) {
    FakeNetwork network;
    network.Remember('F', "\\\\s\\f", false);
    network.Remember('G', "\\\\s\\g", true);
    const std::string printed = StandardOutputOf([] { ReconnectAllNetworkDrives(false); });
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(network.IsConnected('F'));
}

TEST(GetDriveFreeBytes, ReconnectsFirstAndGivesZeroForNoDrive) {
    FakeNetwork network;
    network.Remember('K', "\\\\server\\share", false);
    // Declared after the network, so it is destroyed before it.
    testing::ScopedSystemCalls calls;
    calls->diskFreeBytes = [](const char* directory, uint64_t* available) -> platform::OsResult {
        if (directory[0] != 'K') return platform::OsCode::GONE;
        *available = 5000000000ull;
        return platform::OsCode::OK;
    };
    double freeBytes = -1;
    EXPECT_TRUE(QueryDriveFreeBytes('K', &freeBytes));
    // The amount exceeds 32 bits (4294967295), so a truncated count would show; a double holds it
    // exactly.
    EXPECT_EQ(freeBytes, 5000000000.0);
    EXPECT_TRUE(network.IsConnected('K'));
    EXPECT_FALSE(QueryDriveFreeBytes('Q', &freeBytes));
    // The amount left from K must not survive the failed query.
    EXPECT_EQ(freeBytes, 0.0);
    EXPECT_EQ(GetDriveFreeBytes('Q'), 0.0);
}

}  // namespace
}  // namespace quorva
