/*
 * Measures what lies below a path and turns the sum into a verdict. ContentSize and the longer
 * CheckFit complete a bare drive, derive the spelling to walk with PathToWalk and pass SumContent
 * a WalkContext, which the callbacks get back as their untyped context. Unreadable directories and
 * entries left out are reported during the walk, skipped mounts after it. CheckFit then weighs the
 * total against the free bytes and the limits of the target's format, and asks the file system
 * about the path itself only when the walk met no directory.
 */
#include "tool/fit_check.h"

#include <cstdio>
#include <vector>

#include "quorva/paths/drive_space.h"
#include "quorva/paths/path_names.h"
#include "quorva/platform/os_types.h"
#include "quorva/content/allocation_model.h"
#include "quorva/platform/path_style.h"
#include "quorva/content/content_total.h"
#include "tool/error_reason.h"
#include "tool/message_output.h"
#include "tool/messages.h"
#include "tool/progress_line.h"
#include "tool/system_folder.h"

namespace quorva::tool {

namespace {

// What the walk's callbacks need: the progress line to take off the screen
// before a warning, and how to name a path the walk met as the user would.
struct WalkContext {
    ProgressLine* progress = nullptr;
    std::string walked;
    std::string given;
};

void WarnUnreadable(const char* path, const platform::NativeError& error, void* context) {
    const WalkContext* walk = static_cast<const WalkContext*>(context);
    // The warning stands on a line of its own, not behind the progress text.
    if (walk->progress != nullptr) walk->progress->Erase();
    const std::string named = platform::PlatformPathForm(PathAsGiven(path, walk->walked, walk->given).c_str());
    const std::string reason = ReasonText(error);
    if (reason.empty()) {
        PrintMessage(UNREADABLE_DIRECTORY_WARNING, named.c_str());
    } else {
        PrintMessage(UNREADABLE_DIRECTORY_BECAUSE, named.c_str(), reason.c_str());
    }
}

// Only ENTRY_UNREADABLE has a system error to explain; for a loop or too great a depth the walk
// itself decided to stop, so error is not read there.
void WarnLeftOut(const char* path, ContentLeftOut why, const platform::NativeError& error, void* context) {
    const WalkContext* walk = static_cast<const WalkContext*>(context);
    if (walk->progress != nullptr) walk->progress->Erase();
    const std::string named = platform::PlatformPathForm(PathAsGiven(path, walk->walked, walk->given).c_str());
    switch (why) {
    case ContentLeftOut::ENTRY_UNREADABLE: {
        const std::string reason = ReasonText(error);
        if (reason.empty()) {
            PrintMessage(UNREADABLE_ENTRY_WARNING, named.c_str());
        } else {
            PrintMessage(UNREADABLE_ENTRY_BECAUSE, named.c_str(), reason.c_str());
        }
        break;
    }
    case ContentLeftOut::LOOP: PrintMessage(LOOP_WARNING, named.c_str()); break;
    case ContentLeftOut::TOO_DEEP:
        PrintMessage(TOO_DEEP_WARNING, named.c_str(), static_cast<int>(UNTOLD_LOOP_DEPTH));
        break;
    }
}

// One note for all of them, after the walk: what the sum leaves out.
void TellLeftOut(const ContentTotal& total, const WalkContext& walk) {
    if (total.leftOutMounts.empty()) return;
    std::string named;
    for (const LeftOutMount& mount : total.leftOutMounts) {
        // The separator goes before each mount but the first, so two mounts read "/proc (proc),
        // /sys (sysfs)".
        if (!named.empty()) named += ", ";
        named += platform::PlatformPathForm(PathAsGiven(mount.path, walk.walked, walk.given).c_str());
        named += " (" + mount.type + ")";
    }
    PrintMessage(PSEUDO_FILE_SYSTEMS_LEFT_OUT, named.c_str());
}

// CheckFit sets this callback only when it has a progress line, so the pointer passed on is not
// null here.
void ReportProgress(const ContentProgress& soFar, void* context) {
    ProgressLine::Report(soFar, static_cast<WalkContext*>(context)->progress);
}

// The path as the walk wants it: a bare drive completed to its root.
std::string CompletedPath(const std::string& path) {
    std::vector<char> buffer(path.begin(), path.end());
    // Two zero bytes more than the text: one for the separator that may be added, one for the end
    // of the string. "D:" gets four bytes, just enough for "D:\" and its terminator.
    buffer.resize(path.size() + 2, '\0');
    AppendBackslash(buffer.data());
    return std::string(buffer.data());
}

// A directory that was counted, or that was there but could not be read, already proves the path
// is a directory. Only a walk that met neither needs the attributes to tell a missing path from a
// file.
PathKind KindOf(const std::string& walked, const ContentTotal& total) {
    if (total.directories > 0 || total.unreadable > 0) return PathKind::DIRECTORY;
    const uint32_t attributes = GetFileAttributesLong(walked.c_str());
    // The failure value has to be ruled out before the directory bit is tested, as it is no set of
    // attributes.
    if (attributes == platform::INVALID_ATTRIBUTES) return PathKind::MISSING;
    if ((attributes & platform::ATTRIBUTE_DIRECTORY) == 0) return PathKind::FILE;
    return PathKind::DIRECTORY;
}

}  // namespace

double ContentSize(char* path) {
    // Completed before the copy below, so that warnings name paths under the completed root. The
    // context's progress stays null, and the callbacks then have nothing to erase.
    AppendBackslash(path);
    WalkContext walk;
    walk.given = path;
    walk.walked = PathToWalk(walk.given);
    // The sum is exact in 64 bits; a double holds it exactly below 8 PiB.
    ContentOptions options;
    options.unreadableError = WarnUnreadable;
    options.leftOut = WarnLeftOut;
    options.context = &walk;
    const ContentTotal total = SumContent(walk.walked.c_str(), options);
    TellLeftOut(total, walk);
    return static_cast<double>(total.bytes);
}

FitResult CheckFit(const std::string& path, double freeBytes, const TargetDrive* target, ProgressLine* progress) {
    WalkContext walk;
    walk.progress = progress;
    walk.given = CompletedPath(path);
    walk.walked = PathToWalk(walk.given);
    ContentOptions options;
    options.unreadableError = WarnUnreadable;
    options.leftOut = WarnLeftOut;
    options.context = &walk;
    if (progress != nullptr) options.progress = ReportProgress;
    if (target != nullptr) {
        options.targetLayout = &target->layout;
        // Without a target no limit is set here, and the walk sums plain sizes.
        options.fileSizeLimit = AllocationModel(target->layout).FileSizeLimit();
    }
    const ContentTotal total = SumContent(walk.walked.c_str(), options);
    // Erased before the note on skipped mounts, which would otherwise stand behind the progress
    // text.
    if (progress != nullptr) progress->Erase();
    TellLeftOut(total, walk);

    // The verdict starts as FITS and each check below can only turn it to DOES_NOT_FIT, so no
    // later check undoes an earlier refusal.
    FitResult result;
    result.pathKind = KindOf(walk.walked, total);
    result.contentUnread = total.unreadable > 0 || total.unreadableEntries > 0;
    result.loopsLeftOut = total.loops > 0;
    const double content = static_cast<double>(target != nullptr ? total.allocated : total.bytes);
    // Both sides in bytes, exact below 8 PiB: equal sizes fit. A saturated
    // sum (2^64 - 1) fits on no drive.
    if (content > freeBytes) result.verdict = FitVerdict::DOES_NOT_FIT;
    // Free space does not matter here: a 5 GiB file is refused on FAT even with 100 GiB free.
    if (total.filesAtLimit > 0) {
        result.verdict = FitVerdict::DOES_NOT_FIT;
        result.fileTooLarge =
            platform::PlatformPathForm(PathAsGiven(total.firstFileAtLimit, walk.walked, walk.given).c_str());
        result.sizeLimit = options.fileSizeLimit;
    }
    if (total.allocationRefused != 0) result.verdict = FitVerdict::DOES_NOT_FIT;
    result.refused = total.allocationRefused;
    // The estimate concerns only the allocated sum, which is not used without a target.
    result.countEstimated = target != nullptr && total.allocationEstimated;
    return result;
}

FitVerdict CheckFit(const std::string& path, double freeMegabytes) {
    // Only the verdict is handed on, so a missing path cannot be told from an empty directory
    // here; warnings still go to stderr.
    return CheckFit(path, freeMegabytes * BYTES_PER_MEGABYTE, nullptr, nullptr).verdict;
}

}  // namespace quorva::tool
