/*
 * Keeps the backend's functions in a constant table beside a mutable copy that can be reset.
 */
#include "quorva/platform/system_calls.h"

#include "quorva/platform/backend.h"

namespace quorva::platform {

namespace {

// Filled by position; the same list declares the struct's fields, so the orders agree.
constexpr SystemCalls REAL_CALLS = {
#define QUORVA_SYSTEM_CALL(field, Function, Result, Parameters) backend::Function,
#include "quorva/platform/system_call_list.h"
#undef QUORVA_SYSTEM_CALL
};

SystemCalls liveCalls = REAL_CALLS;

}  // namespace

SystemCalls& Os() { return liveCalls; }

const SystemCalls& RealSystemCalls() { return REAL_CALLS; }

// Overwrites in place, so references from Os() stay valid.
void RestoreSystemCalls() { liveCalls = REAL_CALLS; }

}  // namespace quorva::platform
