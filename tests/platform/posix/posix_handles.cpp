/*
 * Looks at and writes entries with plain system calls, so that the library's path conversion has
 * no part in what these helpers set up or check. ReadListing goes the other way: it drives the
 * library's batch read and checks each record's layout while collecting it.
 */
#include "platform/posix/posix_handles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace quorva::testing {

using platform::Os;

void WriteExactly(const std::string& path, const std::string& content) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0) << path;
    EXPECT_EQ(write(file, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(file);
}

mode_t ModeOf(const std::string& path) {
    struct stat info;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644 gives
    // 0644. An entry with none of these bits also gives 0, so Present is what tells whether it
    // exists.
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool Present(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string ReadAll(platform::FileHandle file) {
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(static_cast<int>(file), buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

std::map<std::string, Listed> ReadListing(const std::string& directory, bool kindsOnly) {
    std::map<std::string, Listed> listing;
    Opened opened(directory);
    EXPECT_EQ(opened.result, platform::OS_OK) << directory;
    // Words of 64 bits keep the records aligned; 8192 of them make 65536 bytes.
    std::vector<uint64_t> buffer(8192);
    platform::DirectoryBatch batch{buffer.data(), buffer.size() * sizeof(uint64_t), 0, 0, kindsOnly};
    // A read that succeeds with a count of 0 marks the end. Until then the same buffer is used
    // again, so each record is copied out before the next read.
    while (Os().readDirectoryBatch(opened.handle, &batch).Ok() && batch.count > 0) {
        const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
        for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
            const std::string name = platform::ListedName(entry);
            EXPECT_EQ(entry->tokenOffset, sizeof(platform::ListedEntry)) << name;
            EXPECT_EQ(entry->tokenBytes, name.size()) << name;
            const platform::NameToken token = platform::ListedToken(entry);
            EXPECT_EQ(std::string(static_cast<const char*>(token.data), token.bytes), name);
            listing[name] = Listed{entry->kind, entry->flags, entry->size};
        }
    }
    return listing;
}

}  // namespace quorva::testing
