// What the fit check with /C counts for a tree on a target volume, which the
// tool never prints, and what counting it costs the walk.
//
//   copy_count <tree> <target>          prints "<counted> <bytes> <format> <unit> <estimated> <refused>"
//   copy_count --time <tree> <target> <rounds>
//                                       walks the tree without and with the count in turns and prints
//                                       "<median ms without> <median ms with> <ratio>"
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quorva/platform/system_calls.h"
#include "quorva/scan/content_total.h"

namespace {

const char* FormatName(quorva::platform::VolumeFormat format) {
    static const char* const names[] = {"unknown", "FAT12", "FAT16", "FAT32", "exFAT", "NTFS",    "ext2", "ext3",
                                        "ext4",    "tmpfs", "btrfs", "XFS",   "ReFS",  "network", "other"};
    return names[static_cast<size_t>(format)];
}

double WalkMilliseconds(const char* tree, const quorva::platform::VolumeLayout* layout) {
    quorva::ContentOptions options;
    options.targetLayout = layout;
    const auto began = std::chrono::steady_clock::now();
    const quorva::ContentTotal total = quorva::SumContent(tree, options);
    const auto took = std::chrono::steady_clock::now() - began;
    if (total.files == 0) std::fprintf(stderr, "no files in %s\n", tree);
    return std::chrono::duration<double, std::milli>(took).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const bool timing = argc == 5 && std::strcmp(argv[1], "--time") == 0;
    if (argc != 3 && !timing) {
        std::fprintf(stderr, "usage: copy_count [--time] <tree> <target> [rounds]\n");
        return 2;
    }
    const char* tree = argv[timing ? 2 : 1];
    const char* target = argv[timing ? 3 : 2];
    quorva::platform::VolumeLayout layout;
    if (quorva::platform::Os().volumeLayout(target, &layout) != quorva::platform::OS_OK) {
        std::fprintf(stderr, "no layout for %s\n", target);
        return 1;
    }
    if (timing) {
        const int rounds = std::atoi(argv[4]);
        std::vector<double> without;
        std::vector<double> with;
        WalkMilliseconds(tree, nullptr);  // the cache warm for both
        for (int i = 0; i < rounds; ++i) {
            without.push_back(WalkMilliseconds(tree, nullptr));
            with.push_back(WalkMilliseconds(tree, &layout));
        }
        const double a = Median(without);
        const double b = Median(with);
        std::printf("%.1f %.1f %.3f\n", a, b, b / a);
        return 0;
    }
    quorva::ContentOptions options;
    options.targetLayout = &layout;
    const quorva::ContentTotal total = quorva::SumContent(tree, options);
    std::printf("%" PRIu64 " %" PRIu64 " %s %" PRIu64 " %d %u\n", total.allocated, total.bytes,
                FormatName(layout.format), layout.unit, total.allocationEstimated ? 1 : 0, total.allocationRefused);
    return 0;
}
