#include "files/tree_copy.h"

#include <cstring>
#include <string>

#include "files/carried_times.h"
#include "files/file_copy_keep_times.h"
#include "files/reconnect_retry.h"
#include "platform/system_calls.h"
#include "trees/directory_chain.h"
#include "trees/directory_tables.h"
#include "trees/recursive_listing.h"

namespace quorva {

namespace {

// What CopyFileVerified does with times and attributes kept and the listed
// size demanded of source and copy, in the larger chunks of
// CopyFileKeepTimes: a tree is mostly small files, and the verified copy's
// chunk of 10,000 bytes costs a call to the system per chunk. A source whose
// size changed since it was listed is not copied; a copy of the wrong size is
// removed.
int CopyListedFile(const std::string& source, const std::string& copy, uint64_t listedSize) {
    platform::FindRecord record;
    if (!FindRecordReconnect(source.c_str(), &record) || (record.attributes & platform::ATTRIBUTE_DIRECTORY) != 0 ||
        SizeOfRecord(record) != listedSize) {
        return COPY_SOURCE_NOT_FOUND;
    }
    const int result = CopyFileKeepTimes(source.c_str(), copy.c_str());
    if (result != COPY_DONE) return result;
    platform::FindRecord copied;
    if (!FindRecordOf(copy.c_str(), &copied) || SizeOfRecord(copied) != listedSize) {
        auto& os = platform::Os();
        (void)os.setAttributes(copy.c_str(), 0);
        (void)os.removeFile(copy.c_str());
        return COPY_FAILED;
    }
    return COPY_DONE;
}

}  // namespace

int CopyTree(const char* sourcePattern, const char* destinationDirectory) {
    const std::string pattern = sourcePattern;
    const size_t separator = pattern.find_last_of("\\/");
    const std::string root = separator == std::string::npos ? std::string() : pattern.substr(0, separator);
    const std::string namePart = separator == std::string::npos ? pattern : pattern.substr(separator + 1);
    const size_t dot = namePart.find('.');
    const std::string extensions = dot == std::string::npos ? namePart : namePart.substr(dot + 1);

    const uint32_t overflowsBefore = TableOverflowCount();
    const int count = ListFilesRecursive(root.c_str(), extensions.c_str(), 0);
    const bool complete = TableOverflowCount() == overflowsBefore;

    const std::string destination = destinationDirectory;
    std::string madeTarget;  // the last directory known to exist
    bool anyMade = false;
    for (int i = 0; i < count; ++i) {
        const std::string directory = fileDirectories[i];
        std::string target = destination;
        if (directory.size() > root.size()) target += "\\" + directory.substr(root.size() + 1);
        // The table holds a directory's files together: one chain per
        // directory, not per file.
        if (!anyMade || target != madeTarget) {
            if (CreateDirectoryChain(target.c_str()) != 0) return 1;
            madeTarget = target;
            anyMade = true;
        }
        const std::string source = directory + "\\" + fileNames[i];
        const std::string copy = target + "\\" + fileNames[i];
        if (CopyListedFile(source, copy, fileSizesExact[i]) != COPY_DONE) return 1;
    }
    return complete ? 0 : 1;
}

}  // namespace quorva
