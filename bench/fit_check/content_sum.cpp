// The fit check's byte sum, printed, for comparing it with an independent
// measurement; the tool itself never prints the sum.
//
//   content_sum <path>   prints "<bytes> <files> <directories> <unreadable>"
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "quorva/scan/content_total.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        (void)std::fprintf(stderr, "usage: content_sum <path>\n");
        return 2;
    }
    const quorva::ContentTotal total = quorva::SumContent(
        argv[1], [](const char* path, void*) { (void)std::fprintf(stderr, "unreadable: %s\n", path); }, nullptr);
    std::printf("%" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n", total.bytes, total.files, total.directories,
                total.unreadable);
    return 0;
}
