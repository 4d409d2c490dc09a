// What the handle operations share: a token as a name the *at calls take,
// and what an error number means to the tree engine.
#pragma once

#include "quorva/platform/handle_operations.h"

namespace quorva::platform::posix {

// A token copied out and terminated: tokens come without a terminator.
class TokenName {
public:
    explicit TokenName(NameToken token);
    // False for what no entry of a directory can be called: an empty name,
    // "." or "..", a name holding '/' or '\0', one longer than any token.
    // Such a token is OS_WRONG_KIND and never reaches a call, so that no
    // name ever leads out of the directory it is looked up in.
    bool Valid() const { return valid_; }
    const char* CStr() const { return text_; }

private:
    char text_[NAME_TOKEN_CAPACITY + 1];
    bool valid_ = false;
};

// The OS_* result of an error number for what every call has in common;
// each call first sorts out what its own errors mean.
int ResultOfError(int error);

}  // namespace quorva::platform::posix
