#include "tool/fit_check.h"

#include <cstdio>
#include <vector>

#include "paths/path_names.h"
#include "scan/content_total.h"
#include "tool/messages.h"

namespace quorva::tool {

namespace {

constexpr double BYTES_PER_MEGABYTE = 1048576.0;

void WarnUnreadable(const char* path, void* /*context*/) {
    std::fprintf(stderr, UNREADABLE_DIRECTORY_WARNING, path);
}

}  // namespace

double ContentSize(char* path) {
    AppendBackslash(path);
    // The sum is exact in 64 bits; a double holds it exactly below 8 PiB.
    return static_cast<double>(SumContent(path, WarnUnreadable, nullptr).bytes);
}

FitVerdict CheckFit(const std::string& path, double freeMegabytes) {
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(path.size() + 2, '\0');
    // Both sides are divided by the same power of two, so this compares
    // bytes with bytes exactly: equal sizes fit.
    const double contentMegabytes = ContentSize(buffer.data()) / BYTES_PER_MEGABYTE;
    return contentMegabytes > freeMegabytes ? FitVerdict::DoesNotFit : FitVerdict::Fits;
}

}  // namespace quorva::tool
