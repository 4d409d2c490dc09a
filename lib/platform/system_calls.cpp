#include "platform/system_calls.h"

#include "platform/backend.h"

namespace quorva::platform {

namespace {

constexpr SystemCalls kRealCalls = {
#define QUORVA_SYSTEM_CALL(field, Function, Result, Parameters) backend::Function,
#include "platform/system_call_list.h"
#undef QUORVA_SYSTEM_CALL
};

SystemCalls liveCalls = kRealCalls;

}  // namespace

SystemCalls& Os() { return liveCalls; }

const SystemCalls& RealSystemCalls() { return kRealCalls; }

void RestoreSystemCalls() { liveCalls = kRealCalls; }

}  // namespace quorva::platform
