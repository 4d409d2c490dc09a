/*
 * Drives the progress line against a simulated clock, console check and console width, so timing
 * and cutting are tested without waiting or a real terminal. ConsoleClock swaps these into the
 * system calls, and the tests then move the globals behind them between calls to Show. What
 * ProgressLine writes goes to a temporary stream, compared byte for byte where carriage returns
 * and cover matter and through Screen where only the visible result does. The last test runs the
 * whole tool instead, with a clock that advances at each reading.
 */
#include "tool/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/scoped_system_calls.h"
#include "support/temp_dir.h"
#include "tool/tool_run.h"

namespace quorva::tool {
namespace {

using testing::Screen;

// A clock that stands still until a test moves it, or that jumps ahead by
// a fixed step each time it is read: a walk that takes long.
uint64_t clockNow = 0;
uint64_t clockStep = 0;
// The step is added before the value is returned, so with a step of 400 the first reading already
// gives 1000400.
uint64_t TestClock() {
    clockNow += clockStep;
    return clockNow;
}
// The console's width as the platform tells it; 0: it does not tell.
int columnsNow = 0;
int TestColumns(std::FILE*) { return columnsNow; }
bool AlwaysConsole(std::FILE*) { return true; }
bool NeverConsole(std::FILE*) { return false; }

// The replaced functions read globals, so the constructor sets all three anew; otherwise a width
// or step left by an earlier test would carry over. A second instance resets them for the first
// one too, so keep one alive at a time, and create it before the ProgressLine it is to time.
class ConsoleClock {
public:
    explicit ConsoleClock(bool console, uint64_t step = 0) {
        clockNow = 1000000;
        clockStep = step;
        columnsNow = 0;
        calls_->monotonicMilliseconds = TestClock;
        calls_->consoleColumns = TestColumns;
        calls_->isConsole = console ? AlwaysConsole : NeverConsole;
    }
    void Advance(uint64_t milliseconds) { clockNow += milliseconds; }

private:
    testing::ScopedSystemCalls calls_;
};

// Returns everything written since the stream was opened, not just what is new, so expectations
// add up from call to call. Reading up to EOF matters: it leaves the position at the end, and only
// then may a stream opened for update go from reading to writing without another seek.
std::string ReadAll(std::FILE* stream) {
    (void)std::fflush(stream);
    std::rewind(stream);
    std::string text;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text.push_back(static_cast<char>(c));
    return text;
}

ContentProgress Counted(uint64_t files, uint64_t directories, uint64_t bytes) {
    ContentProgress progress;
    progress.files = files;
    progress.directories = directories;
    progress.bytes = bytes;
    return progress;
}

TEST(ProgressLine, AppearsAfterASecondAndRedrawsAtMostTenTimesASecond) {
    ConsoleClock clock(true);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    {
        ProgressLine line(stream);
        line.Show(Counted(5, 1, 100));
        // Exactly 1000 ms is still too early; the line first appears at 1001 ms.
        clock.Advance(1000);
        line.Show(Counted(6, 1, 100));
        EXPECT_EQ(ReadAll(stream), "") << "nothing within the first second";

        clock.Advance(1);
        // 3 * 1048576 + 524288 bytes are 3.5 times 1048576, hence "3.50 MB" below.
        line.Show(Counted(1234, 56, 3 * 1048576 + 524288));
        const std::string first = "\rGezaehlt: 1234 Dateien in 56 Verzeichnissen, 3.50 MB ...";
        EXPECT_EQ(ReadAll(stream), first);

        clock.Advance(99);
        line.Show(Counted(1300, 60, 0));
        EXPECT_EQ(ReadAll(stream), first) << "no redraw within a tenth of a second";

        // 99 + 1 ms since the last drawing: unlike the first second, the redraw interval counts as
        // over at exactly 100 ms.
        clock.Advance(1);
        line.Show(Counted(7, 2, 0));
        const std::vector<std::string> screen = Screen(ReadAll(stream));
        ASSERT_EQ(screen.size(), 1u);
        EXPECT_EQ(screen[0], "Gezaehlt: 7 Dateien in 2 Verzeichnissen, 0.00 MB ...")
            << "a shorter line covers the longer one";
    }
    // The inner block has ended the line's life, so its destructor has written to the stream while
    // that was still open.
    EXPECT_TRUE(Screen(ReadAll(stream)).empty()) << "the line is erased when it goes";
    (void)std::fclose(stream);
}

TEST(ProgressLine, EraseLeavesAnEmptyLineAndTheNextShowDrawsAgain) {
    ConsoleClock clock(true);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    {
        ProgressLine line(stream);
        clock.Advance(2000);
        line.Show(Counted(1, 1, 0));
        line.Erase();
        (void)std::fputs("Warnung: dazwischen\n", stream);
        clock.Advance(100);
        line.Show(Counted(2, 1, 0));
        line.Erase();
        // A second Erase, and the destructor after it, find no line to take away and must leave
        // the warning alone.
        line.Erase();
    }
    const std::vector<std::string> screen = Screen(ReadAll(stream));
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0], "Warnung: dazwischen");
    (void)std::fclose(stream);
}

TEST(ProgressLine, NeverWritesWhereNoPersonSees) {
    // With 500 ms a reading, the delay could not explain the silence if the clock were read: 20
    // readings make 10 seconds. What keeps the stream empty is the console check.
    ConsoleClock clock(false, 500);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    {
        ProgressLine line(stream);
        EXPECT_FALSE(line.Enabled());
        for (int i = 0; i < 20; ++i) line.Show(Counted(i, 1, 0));
        line.Erase();
    }
    EXPECT_EQ(ReadAll(stream), "");
    (void)std::fclose(stream);
}

TEST(ProgressLine, KeepsWithinOneConsoleLine) {
    ConsoleClock clock(true);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    {
        ProgressLine line(stream);
        clock.Advance(5000);
        // The largest counts make a text longer than the limit. The width is reported as 0 here,
        // so PROGRESS_WIDTH alone cuts it; the 1 added below is the leading carriage return.
        line.Show(Counted(UINT64_MAX, UINT64_MAX, UINT64_MAX));
        const std::string drawn = ReadAll(stream);
        EXPECT_EQ(drawn.size(), 1 + PROGRESS_WIDTH);
        EXPECT_EQ(drawn.find('\n'), std::string::npos);
    }
    (void)std::fclose(stream);
}

// The console's width is asked at every redraw: the line keeps one column
// short of it as the window is resized, covers only what the console still
// shows, and is left out while the console is too narrow to say anything.
TEST(ProgressLine, FitsTheConsoleWidthAskedAtEachRedraw) {
    ConsoleClock clock(true);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    const ContentProgress counted = Counted(1234, 56, uint64_t{3} * 1048576);
    const std::string full = "Gezaehlt: 1234 Dateien in 56 Verzeichnissen, 3.00 MB ...";
    {
        ProgressLine line(stream);
        clock.Advance(2000);
        columnsNow = 40;
        line.Show(counted);
        // 40 columns leave room for 39 characters of the 56 in the full text.
        EXPECT_EQ(ReadAll(stream), "\r" + full.substr(0, 39));

        clock.Advance(100);
        columnsNow = 30;
        line.Show(counted);
        // Blanking out the old 39 characters would take 10 blanks after the new 29 and run past
        // column 30, so none are written.
        EXPECT_EQ(ReadAll(stream), "\r" + full.substr(0, 39) + "\r" + full.substr(0, 29))
            << "a narrower window: the cover never wraps";

        clock.Advance(100);
        // A width of exactly PROGRESS_MIN_WIDTH already counts as too narrow. The 19 blanks
        // expected below are one less than that width, so this literal has to change along with
        // the constant.
        columnsNow = static_cast<int>(PROGRESS_MIN_WIDTH);
        line.Show(counted);
        const std::string narrow = ReadAll(stream);
        EXPECT_EQ(narrow, "\r" + full.substr(0, 39) + "\r" + full.substr(0, 29) + "\r" + std::string(19, ' ') + "\r")
            << "too narrow: the line is taken away, nothing cut to a stump";
        clock.Advance(100);
        line.Show(counted);
        // The line was already taken away, so not even blanks are written again.
        EXPECT_EQ(ReadAll(stream), narrow) << "nothing drawn while it stays too narrow";

        clock.Advance(100);
        columnsNow = 200;
        line.Show(counted);
        // The stream still holds all the earlier drawings; Screen reduces them to what is visible
        // now.
        EXPECT_EQ(Screen(ReadAll(stream)), std::vector<std::string>{full}) << "wide again: drawn whole";
    }
    EXPECT_TRUE(Screen(ReadAll(stream)).empty());
    (void)std::fclose(stream);
}

// The whole tool on a walk that takes long: the clock jumps ahead at every
// reading, stderr is a console. The line shows up while the walk runs and is
// gone before the verdict; stdout is the verdict alone.
TEST(ProgressLine, ShowsDuringASlowFitCheckAndLeavesOnlyTheVerdict) {
    testing::TempDir tree;
    // The files hold 12 * (1000 + 10) = 12120 bytes, far below the 10 MiB reported free, so each
    // case must end in "passt".
    for (int d = 0; d < 12; ++d) {
        tree.AddFile("ordner" + std::to_string(d) + "/datei.bin", 1000);
        tree.AddFile("ordner" + std::to_string(d) + "/tief/x.txt", 10);
    }
    struct Case {
        bool console;
        const char* arguments;
    } cases[] = {{true, "/X"}, {true, "/C"}, {false, "/X"}};
    for (const Case& c : cases) {
        testing::ScopedSystemCalls calls;
        calls->diskFreeBytes = [](const char*, uint64_t* available) -> platform::OsResult {
            *available = uint64_t{10} * 1048576;
            return platform::OsCode::OK;
        };
        // A fixed format and unit keep the /C case independent of the machine's own volumes.
        // Rounded up to 512 bytes, the files take 12 * (1024 + 512) = 18432 bytes.
        calls->volumeLayout = [](const char*, platform::VolumeLayout* layout) -> platform::OsResult {
            layout->format = platform::VolumeFormat::EXFAT;
            layout->unit = 512;
            return platform::OsCode::OK;
        };
        // Three readings advance the clock by 1200 ms, past the first second, so a small tree is
        // enough to bring up the line. The console answer ignores which stream is asked about, so
        // stdout counts as a console too and must still carry the verdict alone.
        ConsoleClock clock(c.console, 400);
        const testing::ToolRun run = testing::RunTool({"R:", "/P=" + tree.Path(), c.arguments, "/X"});
        EXPECT_EQ(Screen(run.out),
                  std::vector<std::string>{"Freie Speichergroesse: 10.00 MB ... Pfad passt auf das Laufwerk"})
            << c.arguments;
        EXPECT_EQ(run.code, 0);
        if (c.console) {
            // Shows that the line was really drawn; without this, the empty screen checked next
            // would prove nothing about erasing.
            EXPECT_NE(run.err.find("\rGezaehlt: "), std::string::npos) << "no progress line: " << run.err;
            EXPECT_TRUE(Screen(run.err).empty()) << "left on the screen: " << run.err;
        } else {
            EXPECT_EQ(run.err, "") << "stderr to a file stays byte for byte as it was";
        }
    }
}

}  // namespace
}  // namespace quorva::tool
