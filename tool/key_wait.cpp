/*
 * Ends a run with a key wait, after asking the platform whether anyone is there to press a key.
 */
#include "tool/key_wait.h"

#include <cstdio>

#include "quorva/platform/system_calls.h"

namespace quorva::tool {

bool SomeoneCanAnswer(const platform::KeyWaitAudience& audience) {
    // A single failed condition is enough to skip the wait.
    return audience.desktopVisible && !audience.startedHidden && audience.consoleHasWindow &&
           !audience.consoleWindowHidden;
}

void WaitForKeyIfSomeoneCanAnswer() {
    (void)std::fflush(stdout);
    platform::KeyWaitAudience audience;
    platform::Os().keyWaitAudienceOf(&audience);
    if (SomeoneCanAnswer(audience)) platform::Os().waitForKey();
}

}  // namespace quorva::tool
