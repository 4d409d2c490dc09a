#include "quorva/file_trees/trace_log.h"

#include <cstdio>
#include <cstring>

#include "quorva/platform/handle_owners.h"
#include "quorva/platform/system_calls.h"
#include "quorva/values/date_text.h"
#include "quorva/values/date_time.h"

namespace quorva {

int TraceLog(const char* text) {
    auto& os = platform::Os();
    // Opened by its name below the working directory's handle: a pipe or
    // device planted under the name is never written (nor waited for), a
    // link only when its owner vouches for it (the caller or the folder's
    // owner).
    platform::OwnedDirectory folder;
    platform::NameTokenBuffer name{};
    std::FILE* stream = nullptr;
    const platform::OsResult opened = os.openParentOf(TRACE_FILE_NAME, folder.Receive(), &name);
    const platform::OsResult code = opened.Ok() ? os.openAppendAt(folder.Get(), name.Token(), &stream) : opened;
    folder.Reset();
    if (code != platform::OS_OK) return 0;
    DateTime now;
    DateTimeNow(&now);
    const char* stamp = FormatDateTime(&now);
    if (text == nullptr) text = "";
    // Written piece by piece, so a text of any length needs no buffer.
    os.writeStream(stamp, 1, std::strlen(stamp), stream);
    os.writeStream(" : ", 1, 3, stream);
    os.writeStream(text, 1, std::strlen(text), stream);
    os.writeStream("\n", 1, 1, stream);
    os.closeStream(stream);
    return 0;
}

}  // namespace quorva
