// The walks that read sizes, as a command for the benchmark:
//   walk_bench count <directory>        DirScanner::CountFilesInTree: the
//                                       count, then the byte sum
//   walk_bench records <directory>      CollectFileRecords: the count, then
//                                       the byte sum of the records
//   walk_bench directories <directory>  DirScanner::ListDirectoriesInTree:
//                                       the count
#include <cstdio>
#include <cstring>
#include <string>

#include "quorva/scan/dir_scanner.h"
#include "quorva/trees/record_lists.h"
#include "quorva/trees/record_walks.h"

using namespace quorva;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: walk_bench count|records|directories <directory>\n");
        return 2;
    }
    std::string dir = argv[2];
    dir.resize(dir.size() + 2);  // room for a completed drive
    if (std::strcmp(argv[1], "count") == 0) {
        DirScanner scanner;
        const int count = scanner.CountFilesInTree(&dir[0]);
        std::printf("%d %.0f\n", count, scanner.totalSize);
    } else if (std::strcmp(argv[1], "records") == 0) {
        int32_t level = 0;
        const int count = CollectFileRecords(argv[2], "", 0, level);
        unsigned long long bytes = 0;
        for (int i = 0; i < count; ++i) bytes += TreeRecordAt(i)->size;
        std::printf("%d %llu\n", count, bytes);
    } else if (std::strcmp(argv[1], "directories") == 0) {
        DirScanner scanner;
        std::printf("%d\n", scanner.ListDirectoriesInTree(&dir[0]));
    } else {
        return 2;
    }
    return 0;
}
