// The directory-tree operations as a command, for the benchmark:
//   tree_bench copy <source directory> <destination>   CopyTree of every file
//   tree_bench delete <directory>    DeleteTree of the directory and all in it
//   tree_bench list <directory>      ListFilesRecursive, one size per line
//   tree_bench records <directory>   CollectFileRecords, one size per line;
//                                    on stderr: records, their bytes, peak RSS
//   tree_bench count <directory>     DirScanner::CountFilesInTree, the count
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "quorva/file_trees/tree_copy.h"
#include "quorva/file_trees/tree_delete.h"
#include "quorva/scan/dir_scanner.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/record_lists.h"
#include "quorva/trees/record_walks.h"
#include "quorva/trees/recursive_listing.h"

using namespace quorva;

namespace {

// One buffered write of all sizes, as find's stdio does.
void PrintSize(std::string* out, unsigned long long size) {
    char line[24];
    const int length = std::snprintf(line, sizeof(line), "%llu\n", size);
    out->append(line, static_cast<size_t>(length));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "copy") == 0) {
        return CopyTree((std::string(argv[2]) + "\\*.*").c_str(), argv[3]);
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: tree_bench copy <source> <destination> | delete <dir> | list <dir> | records <dir> | "
                     "count <dir>\n");
        return 2;
    }
    if (std::strcmp(argv[1], "delete") == 0) return DeleteTree(argv[2], 1, 1);
    if (std::strcmp(argv[1], "count") == 0) {
        std::string dir = argv[2];
        dir.resize(dir.size() + 2);  // room for a completed drive
        DirScanner scanner;
        std::printf("%d\n", scanner.CountFilesInTree(&dir[0]));
        return 0;
    }
    std::string out;
    if (std::strcmp(argv[1], "list") == 0) {
        const int count = ListFilesRecursive(argv[2], "", 0);
        for (int i = 0; i < count; ++i) PrintSize(&out, fileSizesExact[i]);
    } else if (std::strcmp(argv[1], "records") == 0) {
        int32_t level = 0;
        const int count = CollectFileRecords(argv[2], "", 0, level);
        for (int i = 0; i < count; ++i) PrintSize(&out, TreeRecordAt(i)->size);
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::fprintf(stderr, "records %d bytes %llu peak_kib %ld\n", count,
                     static_cast<unsigned long long>(count) * sizeof(TreeRecord), usage.ru_maxrss);
    } else {
        return 2;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
