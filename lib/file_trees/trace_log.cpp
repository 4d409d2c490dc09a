#include "quorva/file_trees/trace_log.h"

#include <cstdio>
#include <cstring>

#include "quorva/files/reconnect_retry.h"
#include "quorva/platform/system_calls.h"
#include "quorva/values/date_text.h"
#include "quorva/values/date_time.h"

namespace quorva {

int TraceLog(const char* text) {
    std::FILE* stream = OpenFileReconnect(TRACE_FILE_NAME, "a");
    if (stream == nullptr) return 0;
    DateTime now;
    DateTimeNow(&now);
    const char* stamp = FormatDateTime(&now);
    if (text == nullptr) text = "";
    // Written piece by piece, so a text of any length needs no buffer.
    auto& os = platform::Os();
    os.writeStream(stamp, 1, std::strlen(stamp), stream);
    os.writeStream(" : ", 1, 3, stream);
    os.writeStream(text, 1, std::strlen(text), stream);
    os.writeStream("\n", 1, 1, stream);
    os.closeStream(stream);
    return 0;
}

}  // namespace quorva
