#include "quorva/platform/native_error.h"

#include "quorva/platform/platform_facts.h"

namespace quorva::platform {

namespace {

// Per thread: the tree walk reads directories on several threads at once,
// and each notes the reason of its own failure.
thread_local NativeError lastError;

}  // namespace

NativeError LastNativeError() { return lastError; }

void ClearNativeError() { lastError = NativeError(); }

void RecordNativeError(int code) {
    if (code == 0) return;
    lastError.code = code;
    lastError.cause = CauseOfNativeError(code);
}

}  // namespace quorva::platform
