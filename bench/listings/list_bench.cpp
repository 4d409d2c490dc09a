// The scanner's listings and counting, driven from the command line for the
// benchmark.
//
//   list_bench list <directory> <order>   ListFiles under sortOrder <order>;
//                                         prints the count, total size and
//                                         first and last names
//   list_bench count <directory>          CountFilesInTree; prints the count
//                                         and the total size
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quorva/scan/dir_scanner.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: list_bench list <directory> <order> | count <directory>\n");
        return 2;
    }
    std::vector<char> dir(argv[2], argv[2] + std::strlen(argv[2]) + 2);
    quorva::DirScanner scanner;
    if (std::strcmp(argv[1], "list") == 0 && argc == 4) {
        scanner.sortOrder = std::atoi(argv[3]);
        const int n = scanner.ListFiles(dir.data());
        std::printf("%d %.0f %s %s\n", n, scanner.totalSize, scanner.EntryName(0), scanner.EntryName(n - 1));
        return 0;
    }
    if (std::strcmp(argv[1], "count") == 0) {
        const int n = scanner.CountFilesInTree(dir.data());
        std::printf("%d %.0f\n", n, scanner.totalSize);
        return 0;
    }
    std::fprintf(stderr, "usage: list_bench list <directory> <order> | count <directory>\n");
    return 2;
}
