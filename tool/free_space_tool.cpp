#include "tool/free_space_tool.h"

#include <cstdio>
#include <string>

#include "quorva/paths/drive_space.h"
#include "quorva/paths/network_drives.h"
#include "quorva/paths/path_names.h"
#include "quorva/paths/startup_context.h"
#include "quorva/platform/drive_mapping.h"
#include "quorva/platform/exit_status.h"
#include "quorva/platform/native_error.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"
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

void PrintUsage() {
    std::printf("\n%s\n", BANNER);
    for (const char* line : USAGE_LINES) std::fputs(line, stdout);
}

// What the usage text leaves out: /C, --version and the environment.
void PrintHelpBeyondUsage() {
    for (const char* line : HELP_LINES) std::fputs(line, stdout);
    std::string variable;
    bool mapped = false;
    if (platform::DriveMappingOf('X', &variable, &mapped)) {
        for (const char* line : HELP_DRIVE_MAPPING_LINES) std::fputs(line, stdout);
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
    if (platform::DriveMappingOf(letter, &variable, &mapped) && !mapped) {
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
    platform::ClearNativeError();
    *queried = QueryDriveFreeBytes(letter, &freeBytes);
    if (!*queried) TellDriveNotAvailable(letter, platform::LastNativeError());
    return freeBytes;
}

// Standard output carries the contract lines; a batch job that redirects
// them to a full disk learns on stderr that they are missing. The exit
// code stays what the run gives.
void TellIfOutputLost() {
    if (platform::FlushOutput(stdout)) return;
    const std::string reason = ReasonText(platform::LastNativeError());
    if (reason.empty()) {
        PrintMessage("%s", OUTPUT_NOT_WRITTEN);
    } else {
        PrintMessage(OUTPUT_NOT_WRITTEN_BECAUSE, reason.c_str());
    }
}

FitVerdict RunFitCheck(const CommandLine& line, double freeBytes, bool driveQueried) {
    TargetDrive target;
    const bool knowsTarget = line.countAllocation && QueryTargetDrive(line.driveLetter, &target);
    // A drive that cannot be queried at all has been named already.
    if (line.countAllocation && !knowsTarget && driveQueried) {
        PrintMessage(DRIVE_FORMAT_UNKNOWN, line.driveLetter);
    }
    FitResult result;
    {
        ProgressLine progress(stderr);
        result = CheckFit(line.contentPath, freeBytes, knowsTarget ? &target : nullptr,
                          progress.Enabled() ? &progress : nullptr);
    }
    if (!result.fileTooLarge.empty()) {
        PrintMessage(FILE_TOO_LARGE_FOR_DRIVE, result.fileTooLarge.c_str(), line.driveLetter);
    }
    // Only for a person: a batch log stays byte for byte as it was.
    if (result.pathKind != PathKind::DIRECTORY && platform::Os().isConsole(stderr)) {
        PrintMessage(result.pathKind == PathKind::MISSING ? PATH_MISSING_NOTE : PATH_IS_FILE_NOTE,
                     platform::PlatformPathForm(line.contentPath.c_str()).c_str());
    }
    return result.verdict;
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
    const bool pathRefused = line.contentPathTooLong || line.contentPathNotExact;

    ReconnectNetworkDrive(line.driveLetter);
    ReconnectNetworkDrive(PathDriveLetter(line.contentPath.c_str()));
    bool driveQueried = false;
    const double freeBytes = FreeBytes(line.driveLetter, &driveQueried);
    const double freeMegabytes = freeBytes / BYTES_PER_MEGABYTE;
    char freeText[64];
    std::snprintf(freeText, sizeof(freeText), MEGABYTES_FORMAT, FormatNumber(freeMegabytes, 2, false, false));

    int exitCode = ToExitCode(freeMegabytes);
    if (pathRefused) {
        // No verdict on a path that was not measured: "does not fit".
        exitCode = 1;
    } else if (line.contentPath.empty()) {
        std::printf(REPORT_LINE, freeText);
    } else {
        const FitVerdict verdict = RunFitCheck(line, freeBytes, driveQueried);
        std::printf(verdict == FitVerdict::FITS ? FITS_LINE : DOES_NOT_FIT_LINE, freeText);
        exitCode = verdict == FitVerdict::FITS ? 0 : 1;
    }
    TellIfOutputLost();
    if (line.waitForKey) WaitForKeyIfSomeoneCanAnswer();
    return exitCode;
}

}  // namespace quorva::tool
