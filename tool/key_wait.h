// The key wait at the end of a run, only where a person can answer it.
#pragma once

#include "quorva/platform/process_context.h"

namespace quorva::tool {

// True when a person could answer a key wait: the program runs on a desktop
// someone sees and was not started with its window hidden. A scheduled task,
// a service or a hidden start has a console that nobody sees, and a wait
// there would stop the job for ever.
bool SomeoneCanAnswer(const platform::KeyWaitAudience& audience);

// Flushes stdout, then waits for one key when SomeoneCanAnswer() (asked of
// the platform now); goes on at once otherwise.
void WaitForKeyIfSomeoneCanAnswer();

}  // namespace quorva::tool
