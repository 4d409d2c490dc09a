#include "tool/fit_check.h"

#include <cstdio>
#include <vector>

#include "paths/path_names.h"
#include "scan/content_total.h"
#include "tool/messages.h"
#include "tool/progress_line.h"

namespace quorva::tool {

namespace {

constexpr double BYTES_PER_MEGABYTE = 1048576.0;
// The first size that FAT12, FAT16 and FAT32 cannot hold.
constexpr uint64_t FOUR_GIB = 4294967296ull;

void WarnUnreadable(const char* path, void* context) {
    // The warning stands on a line of its own, not behind the progress text.
    if (context != nullptr) static_cast<ProgressLine*>(context)->Erase();
    std::fprintf(stderr, UNREADABLE_DIRECTORY_WARNING, path);
}

// The path as the walk wants it: a bare drive completed to its root, in a
// buffer with room for that.
std::vector<char> WalkPath(const std::string& path) {
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(path.size() + 2, '\0');
    AppendBackslash(buffer.data());
    return buffer;
}

}  // namespace

double ContentSize(char* path) {
    AppendBackslash(path);
    // The sum is exact in 64 bits; a double holds it exactly below 8 PiB.
    return static_cast<double>(SumContent(path, WarnUnreadable, nullptr).bytes);
}

FitResult CheckFit(const std::string& path, double freeBytes, const TargetDrive* target,
                   ProgressLine* progress) {
    const std::vector<char> walkPath = WalkPath(path);
    ContentOptions options;
    options.unreadable = WarnUnreadable;
    options.context = progress;
    if (progress != nullptr) options.progress = ProgressLine::Report;
    if (target != nullptr) {
        options.allocationUnit = target->allocationUnit;
        if (!target->takesFilesOf4GiB) options.fileSizeLimit = FOUR_GIB;
    }
    const ContentTotal total = SumContent(walkPath.data(), options);
    if (progress != nullptr) progress->Erase();

    FitResult result;
    const bool countUnits = target != nullptr && target->allocationUnit > 0;
    const double content = static_cast<double>(countUnits ? total.allocated : total.bytes);
    // Both sides in bytes, exact below 8 PiB: equal sizes fit.
    if (content > freeBytes) result.verdict = FitVerdict::DoesNotFit;
    if (total.filesAtLimit > 0) {
        result.verdict = FitVerdict::DoesNotFit;
        result.fileTooLarge = total.firstFileAtLimit;
    }
    return result;
}

FitVerdict CheckFit(const std::string& path, double freeMegabytes) {
    return CheckFit(path, freeMegabytes * BYTES_PER_MEGABYTE, nullptr, nullptr).verdict;
}

}  // namespace quorva::tool
