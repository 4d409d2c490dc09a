// The pieces the table listings share: one directory's files into the file
// tables, and one directory's subdirectories in table order. Used by the
// listings of this folder; callers outside it use the listings themselves.
#pragma once

#include <string>
#include <vector>

namespace quorva {

struct ListedSubdirectory {
    std::string name;
    bool isLink = false;
};

// ListFilesSorted for extension groups already split. When subdirectories is
// not null and one group matches every name, that group's walk also collects
// the subdirectories it meets (as ReadSubdirectories would) and
// *subdirectoriesRead becomes true; the directory is then read once instead of
// twice. The file tables are written as ListFilesSorted writes them.
int ListDirectoryFiles(const std::string& directory, const std::vector<std::string>& groups, int start,
                       std::vector<ListedSubdirectory>* subdirectories, bool* subdirectoriesRead);

// The subdirectories of directory ("." and ".." excepted, links included and
// marked), in the order of ListSubdirectories and with its limits: at most
// TABLE_CAPACITY names, names that do not fit the table left out (both
// noted as an overflow).
std::vector<ListedSubdirectory> ReadSubdirectories(const std::string& directory);

// Puts subdirectories collected from a search into table order and applies
// the same limits.
void OrderSubdirectories(std::vector<ListedSubdirectory>* found);

// True when directory or any directory below it (links not entered) holds a
// file matching one of groups. Stops at the first.
bool HoldsMatchingFile(const std::string& directory, const std::vector<std::string>& groups);

}  // namespace quorva
