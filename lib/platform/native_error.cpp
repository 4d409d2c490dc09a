#include "quorva/platform/native_error.h"

#include "quorva/platform/system_calls.h"

namespace quorva::platform {

namespace {

// Per thread: the tree walk reads directories on several threads at once,
// and each notes the reason of its own failure.
thread_local NativeError lastError;

}  // namespace

NativeError LastNativeError() { return lastError; }

void ClearNativeError() { lastError = NativeError(); }

bool FlushOutput(std::FILE* stream) { return Os().flushOutput(stream).Ok(); }

void RecordNativeError(int code) {
    if (code == 0) return;
    lastError.code = code;
    lastError.cause = CauseOfNativeError(code);
}

}  // namespace quorva::platform
