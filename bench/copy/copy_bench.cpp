// Copies one file, or every file of a tree one by one, with CopyFileKeepTimes.
//   copy_bench file <source> <destination>
//   copy_bench tree <source directory> <destination directory>
// Exit code 0 when every copy gave 0.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "quorva/files/directory_create.h"
#include "quorva/files/file_copy_keep_times.h"
#include "quorva/paths/path_names.h"

namespace fs = std::filesystem;

namespace {

// The walk costs what cp's walk costs: one directory read per directory and
// the entry types it delivers; every file goes through CopyFileKeepTimes.
int CopyTree(const std::string& source, const std::string& destination) {
    char directory[quorva::PATH_TEXT_SIZE];
    std::snprintf(directory, sizeof(directory), "%s", destination.c_str());
    if (!quorva::CreateDirectoryPath(directory)) return 1;
    int failures = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const std::string from = entry.path().string();
        const std::string target = destination + from.substr(source.size());
        if (entry.is_directory()) {
            std::snprintf(directory, sizeof(directory), "%s", target.c_str());
            if (!quorva::CreateDirectoryPath(directory)) ++failures;
        } else if (quorva::CopyFileKeepTimes(from.c_str(), target.c_str()) != 0) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "file") == 0) {
        return quorva::CopyFileKeepTimes(argv[2], argv[3]) == 0 ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "tree") == 0) return CopyTree(argv[2], argv[3]);
    std::fprintf(stderr, "usage: copy_bench file|tree <source> <destination>\n");
    return 2;
}
