/*
 * Opens directories and files through the platform's handle calls and closes them again, and gives
 * tests simple views of a tree to compare with. The owners mark a closed handle as empty, so
 * closing by hand and the destructor do not collide. The lookups answer failure with an empty or
 * zero value, not with an error.
 */
#include "platform/handle_fixture.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "support/temp_dir.h"

namespace quorva::testing {

std::string ResultName(int result) {
    static const char* const names[] = {"OS_OK",         "OS_GONE",     "OS_REFUSED",     "OS_EXISTS",
                                        "OS_NOT_EMPTY",  "OS_NO_SPACE", "OS_IO_ERROR",    "OS_IS_LINK",
                                        "OS_WRONG_KIND", "OS_FAILED",   "OS_UNSUPPORTED", "OS_LOOP"};
    // The names must stand in the order of the OS_* values from 0 to 11; another number is shown
    // as it is.
    return result >= 0 && result <= 11 ? names[result] : std::to_string(result);
}

void DirectoryOwner::Close() {
    if (handle != platform::NO_DIRECTORY) platform::Os().closeDirectory(handle);
    handle = platform::NO_DIRECTORY;
}

platform::OsResult FileOwner::Close() {
    if (handle == platform::NO_FILE) return platform::OsCode::OK;
    const platform::OsResult result = platform::Os().closeFile(handle);
    // Cleared even when the close failed, so the handle is not closed twice. A second call then
    // answers OK.
    handle = platform::NO_FILE;
    return result;
}

ParentOf::ParentOf(const std::string& path) {
    // Gives the token a length of zero before the call, in case it fails without writing one.
    last.bytes = 0;
    result = platform::Os().openParentOf(path.c_str(), &directory.handle, &last).Code();
}

TokenBytes ListedToken(const std::string& directory, const std::string& name) {
    DirectoryOwner opened;
    if (platform::Os().openDirectory(directory.c_str(), &opened.handle) != platform::OS_OK) return {};
    const size_t capacity = size_t{64} * 1024;
    // Made of uint64_t so that the records in it are aligned to 8 bytes: 65536 bytes are 8192
    // elements.
    std::unique_ptr<uint64_t[]> buffer(new uint64_t[capacity / sizeof(uint64_t)]);
    platform::DirectoryBatch batch{buffer.get(), capacity, 0, 0, false};
    while (platform::Os().readDirectoryBatch(opened.handle, &batch).Ok() && batch.count > 0) {
        const auto* entry = static_cast<const platform::ListedEntry*>(batch.buffer);
        for (size_t i = 0; i < batch.count; ++i, entry = platform::NextListed(entry)) {
            if (name != platform::ListedName(entry)) continue;
            const platform::NameToken token = platform::ListedToken(entry);
            // Copies the bytes, because a NameToken is just a pointer and a length and the buffer
            // is freed on return.
            return TokenBytes{std::string(static_cast<const char*>(token.data), token.bytes)};
        }
    }
    return {};
}

uint64_t DirectoryIdentity(const std::string& path) {
    DirectoryOwner opened;
    if (platform::Os().openDirectory(path.c_str(), &opened.handle) != platform::OS_OK) return 0;
    platform::EntryStatus status;
    // A status that cannot be read gives 0 too, so two failed lookups would compare as equal.
    if (platform::Os().directoryStatus(opened.handle, &status) != platform::OS_OK) return 0;
    return status.identity;
}

bool Exists(const std::string& path) {
    return platform::Os().getAttributes(path.c_str()) != platform::INVALID_ATTRIBUTES;
}

// A file that cannot be opened reads as empty text; Exists tells the two apart. Binary mode keeps
// line ends as they are.
std::string Content(const std::string& path) {
    std::ifstream in(StandardPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteContent(const std::string& path, const std::string& content) {
    std::ofstream out(StandardPath(path), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace quorva::testing
