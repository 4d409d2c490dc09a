// The calls each backend provides: lib/platform/posix and lib/platform/win32
// define every one of them, under the names system_call_list.h gives (the
// byte-stream calls, the C library's everywhere, are shared from
// stdio_streams.cpp), and system_calls.cpp puts them into the table. A new
// call is one line in that list and a definition in each backend.
#pragma once

#include "quorva/platform/system_calls.h"

namespace quorva::platform::backend {

#define QUORVA_SYSTEM_CALL(field, Function, Result, Parameters) Result Function Parameters;
#include "quorva/platform/system_call_list.h"
#undef QUORVA_SYSTEM_CALL

}  // namespace quorva::platform::backend
