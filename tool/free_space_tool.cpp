#include "tool/free_space_tool.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "quorva/paths/drive_free_space.h"
#include "quorva/paths/drive_space.h"
#include "quorva/paths/network_drives.h"
#include "quorva/paths/path_names.h"
#include "quorva/paths/startup_context.h"
#include "quorva/platform/drive_mapping.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/os_result.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/platform_facts.h"
#include "quorva/platform/system_calls.h"
#include "quorva/content/allocation_model.h"
#include "tool/command_line.h"
#include "tool/error_reason.h"
#include "tool/fit_check.h"
#include "tool/key_wait.h"
#include "tool/message_output.h"
#include "tool/messages.h"
#include "tool/progress_line.h"
#include "tool/target_drive.h"
#include "quorva/values/number_text.h"
#include "quorva/version.h"

namespace quorva::tool {

namespace {

// FAT's limit, named as such.
constexpr uint64_t FOUR_GIB = 4294967296ull;

void PrintUsage() {
    std::printf("\n%s\n", BANNER);
    for (const char* line : USAGE_LINES) (void)std::fputs(line, stdout);
}

// What the usage text leaves out: /C, --version and the environment.
void PrintHelpBeyondUsage() {
    for (const char* line : HELP_LINES) (void)std::fputs(line, stdout);
    std::string variable;
    bool mapped = false;
    if (platform::Os().driveMappingOf('X', &variable, &mapped)) {
        for (const char* line : HELP_DRIVE_MAPPING_LINES) (void)std::fputs(line, stdout);
    }
}

// Why the drive could not be queried, named as the user can act on it: the
// variable that maps an unmapped letter, else the system's reason.
void TellDriveNotAvailable(char letter, const platform::NativeError& error) {
    if (letter <= ' ' || letter >= 127) {
        PrintMessage("%s", NO_DRIVE_NAMED);
        return;
    }
    std::string variable;
    bool mapped = true;
    if (platform::Os().driveMappingOf(letter, &variable, &mapped) && !mapped) {
        PrintMessage(DRIVE_NOT_MAPPED, letter, variable.c_str());
        return;
    }
    const std::string reason = ReasonText(error);
    if (reason.empty()) {
        PrintMessage(DRIVE_NOT_AVAILABLE, letter);
    } else {
        PrintMessage(DRIVE_NOT_AVAILABLE_BECAUSE, letter, reason.c_str());
    }
}

// The free bytes of the drive, 0 with a message when it cannot be queried.
double FreeBytes(char letter, bool* queried) {
    double freeBytes = 0.0;
    const platform::OsResult query = QueryDriveFreeSpace(letter, &freeBytes);
    *queried = query.Ok();
    if (!*queried) TellDriveNotAvailable(letter, query.native);
    return freeBytes;
}

// Standard output carries the contract lines; a batch job that redirects
// them to a full disk learns on stderr that they are missing. The exit
// code stays what the run gives.
void TellIfOutputLost() {
    const platform::OsResult flushed = platform::Os().flushOutput(stdout);
    if (flushed.Ok()) return;
    const std::string reason = ReasonText(flushed.native);
    if (reason.empty()) {
        PrintMessage("%s", OUTPUT_NOT_WRITTEN);
    } else {
        PrintMessage(OUTPUT_NOT_WRITTEN_BECAUSE, reason.c_str());
    }
}

// What the target's format refuses, each named once.
void TellRefused(uint32_t refused, char letter) {
    if ((refused & ALLOCATION_FOLDER_TOO_LARGE) != 0) PrintMessage(FOLDER_TOO_LARGE_FOR_DRIVE, letter);
    if ((refused & ALLOCATION_ROOT_FULL) != 0) PrintMessage(ROOT_FULL_ON_DRIVE, letter);
    if ((refused & ALLOCATION_INODES_SHORT) != 0) PrintMessage(INODES_SHORT_ON_DRIVE, letter);
}

// Whether the message of a case that only a person needs to know reaches
// stderr: on a console, and with /S in a log too.
bool Tells(const CommandLine& line) { return line.strict || platform::Os().isConsole(stderr); }

// POSIX: a drive letter mapped to a directory that is no file system of its
// own reports the space of the one it lies in; the note names that one.
void NoteDriveMount(const CommandLine& line) {
    std::string directory;
    std::string measured;
    platform::DriveMount mount = platform::DriveMount::ROOT;
    if (!platform::Os().driveMountOf(line.driveLetter, &directory, &mount, &measured)) return;
    if (mount == platform::DriveMount::INSIDE && Tells(line)) {
        PrintMessage(DRIVE_INSIDE_FILE_SYSTEM_NOTE, line.driveLetter, directory.c_str(), measured.c_str());
    }
}

bool SameLetter(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// Whether the drive of the /P= path can be queried (a path without a drive
// letter has none to ask). A path on a drive that cannot is not measured:
// below an empty mount point lies another file system's directory.
bool PathDriveAvailable(const CommandLine& line, bool driveQueried) {
    const char letter = PathDriveLetter(line.contentPath.c_str());
    if (letter == 0) return true;
    // The checked drive's own message has been given already.
    if (SameLetter(letter, line.driveLetter)) return driveQueried;
    double unused = 0.0;
    if (QueryDriveFreeBytes(letter, &unused)) return true;
    if (!Tells(line)) return false;
    std::string variable;
    bool mapped = true;
    if (platform::Os().driveMappingOf(letter, &variable, &mapped) && !mapped) {
        PrintMessage(PATH_DRIVE_NOT_MAPPED, letter, line.contentPath.c_str(), variable.c_str());
    } else {
        PrintMessage(PATH_DRIVE_NOT_AVAILABLE, letter, line.contentPath.c_str());
    }
    return false;
}

// The verdict's exit code: 0 fits, 1 does not; with /S 2 where the check
// could not be made in full.
int RunFitCheck(const CommandLine& line, double freeBytes, bool driveQueried, const char* freeText) {
    const bool pathDrive = PathDriveAvailable(line, driveQueried);
    FitResult result;
    if (pathDrive) {
        TargetDrive target;
        const bool knowsTarget = line.countAllocation && QueryTargetDrive(line.driveLetter, &target);
        // A drive that cannot be queried at all has been named already.
        if (line.countAllocation && !knowsTarget && driveQueried) {
            PrintMessage(DRIVE_FORMAT_UNKNOWN, line.driveLetter);
        }
        ProgressLine progress(stderr);
        result = CheckFit(line.contentPath, freeBytes, knowsTarget ? &target : nullptr,
                          progress.Enabled() ? &progress : nullptr);
    } else {
        result.pathKind = PathKind::MISSING;
    }
    if (!result.fileTooLarge.empty()) {
        PrintMessage(result.sizeLimit == FOUR_GIB ? FILE_TOO_LARGE_FOR_DRIVE : FILE_TOO_LARGE_FOR_FORMAT,
                     result.fileTooLarge.c_str(), line.driveLetter);
    }
    TellRefused(result.refused, line.driveLetter);
    if (result.countEstimated && Tells(line)) PrintMessage(ALLOCATION_ESTIMATED_NOTE, line.driveLetter);
    // Only for a person (or with /S): a batch log stays byte for byte as it was.
    if (pathDrive && result.pathKind != PathKind::DIRECTORY && Tells(line)) {
        PrintMessage(result.pathKind == PathKind::MISSING ? PATH_MISSING_NOTE : PATH_IS_FILE_NOTE,
                     platform::PlatformPathForm(line.contentPath.c_str()).c_str());
    }
    std::printf(result.verdict == FitVerdict::FITS ? FITS_LINE : DOES_NOT_FIT_LINE, freeText);
    const bool uncertain = !driveQueried || !pathDrive || result.pathKind != PathKind::DIRECTORY ||
                           result.contentUnread || result.loopsLeftOut || result.countEstimated;
    if (line.strict && uncertain) return STRICT_UNCERTAIN_EXIT_CODE;
    return result.verdict == FitVerdict::FITS ? 0 : 1;
}

int ToExitCode(double megabytes) {
    const double limit = static_cast<double>(platform::MaxExitCode());
    return megabytes >= limit ? platform::MaxExitCode() : static_cast<int>(megabytes);
}

}  // namespace

int RunFreeSpaceTool(int argc, const char* const* argv) {
    platform::ProgramArguments arguments;
    arguments.texts.assign(argv, argv + argc);
    arguments.exact.assign(static_cast<size_t>(argc), true);
    return RunFreeSpaceTool(arguments);
}

int RunFreeSpaceTool(const platform::ProgramArguments& arguments) {
    // A drive without a medium must fail the query, not stop a batch job
    // with a box nobody sees.
    platform::Os().quietErrorBoxes();
    // A reader that has gone is told on stderr, not by a silent death.
    platform::Os().quietClosedPipes();
    // No application framework to start on these platforms: that step cannot fail.
    InitStartupContext();
    const CommandLine line = ParseCommandLine(arguments);
    if (line.showHelp) {
        // Whoever asks for help sits at a prompt: no key wait.
        PrintUsage();
        PrintHelpBeyondUsage();
        TellIfOutputLost();
        return 0;
    }
    if (line.showVersion) {
        std::printf(VERSION_LINE, QUORVA_VERSION_STRING);
        TellIfOutputLost();
        return 0;
    }
    if (!line.hasDrive) {
        PrintUsage();
        TellIfOutputLost();
        WaitForKeyIfSomeoneCanAnswer();
        return 0;
    }
    if (line.contentPathTooLong) PrintMessage(CONTENT_PATH_TOO_LONG, static_cast<int>(MAX_CONTENT_PATH_LENGTH));
    if (line.contentPathNotExact) PrintMessage("%s", CONTENT_PATH_NOT_EXACT);
    if (line.contentPathMissingBeforeQuote) PrintMessage("%s", CONTENT_PATH_MISSING_BEFORE_QUOTE);
    const bool pathRefused = line.contentPathTooLong || line.contentPathNotExact || line.contentPathMissingBeforeQuote;

    ReconnectNetworkDrive(line.driveLetter);
    ReconnectNetworkDrive(PathDriveLetter(line.contentPath.c_str()));
    bool driveQueried = false;
    const double freeBytes = FreeBytes(line.driveLetter, &driveQueried);
    if (driveQueried) NoteDriveMount(line);
    const double freeMegabytes = freeBytes / BYTES_PER_MEGABYTE;
    char freeText[64];
    (void)std::snprintf(freeText, sizeof(freeText), MEGABYTES_FORMAT, FormatNumber(freeMegabytes, 2, false, false));

    int exitCode = ToExitCode(freeMegabytes);
    if (pathRefused) {
        // No verdict on a path that was not measured: "does not fit".
        exitCode = 1;
    } else if (line.contentPath.empty()) {
        std::printf(REPORT_LINE, freeText);
    } else {
        exitCode = RunFitCheck(line, freeBytes, driveQueried, freeText);
    }
    TellIfOutputLost();
    if (line.waitForKey) WaitForKeyIfSomeoneCanAnswer();
    return exitCode;
}

}  // namespace quorva::tool
