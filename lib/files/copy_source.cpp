#include "quorva/files/copy_source.h"

#include "quorva/files/file_copy_keep_times.h"
#include "quorva/platform/system_calls.h"

namespace quorva {

int CopySource::Open(const char* path) {
    auto& os = platform::Os();
    const platform::OsResult looked = os.statusOfPath(path, &status_);
    if (looked == platform::OS_GONE) return COPY_SOURCE_NOT_FOUND;
    if (looked != platform::OS_OK) return COPY_FAILED;
    if (status_.kind != platform::LISTED_FILE) return COPY_SOURCE_NOT_FOUND;
    // A pipe is never opened (it could wait for ever), a device never read.
    if ((status_.flags & platform::LISTED_SPECIAL) != 0) return COPY_FAILED;
    return os.openFileOfPath(path, &status_, file_.Receive()) == platform::OS_OK ? COPY_DONE : COPY_FAILED;
}

int CopyToPath(const CopySource& source, const char* destination, const engine::FileCopyRules& rules) {
    auto& os = platform::Os();
    platform::OwnedDirectory parent;
    platform::NameTokenBuffer name{};
    if (os.openParentOf(destination, parent.Receive(), &name) != platform::OS_OK) return COPY_FAILED;
    const platform::OsResult code =
        engine::CopyFileInto(source.Handle(), source.Status(), parent.Get(), name.Token(), rules);
    return code == platform::OS_OK ? COPY_DONE : COPY_FAILED;
}

}  // namespace quorva
