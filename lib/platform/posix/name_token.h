// What the handle operations share: a token as a name the *at calls take,
// and what an error number means to the tree engine.
#pragma once

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_result.h"

namespace quorva::platform::posix {

// A token copied out and terminated: tokens come without a terminator.
class TokenName {
public:
    explicit TokenName(NameToken token);
    // False for what no entry of a directory can be called: an empty name,
    // "." or "..", a name holding '/' or '\0', one longer than any token.
    // Such a token is OsCode::WRONG_KIND and never reaches a call, so that no
    // name ever leads out of the directory it is looked up in.
    bool Valid() const { return valid_; }
    const char* CStr() const { return text_; }

private:
    char text_[NAME_TOKEN_CAPACITY + 1];
    bool valid_ = false;
};

// The result of an error number for what every call has in common, the
// error with it (and recorded as the thread's last); each call first sorts
// out what its own errors mean.
OsResult ResultOfError(int error);

// A failure the call decided on itself (code), for the system's error
// (error, recorded as the thread's last) it stands for.
OsResult FailureOfError(OsCode code, int error);

}  // namespace quorva::platform::posix
