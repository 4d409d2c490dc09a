// Why an operation failed, in the words a message shows.
#pragma once

#include <string>

#include "quorva/platform/native_error.h"

namespace quorva::tool {

// The German words for the common causes ("Zugriff verweigert", ...), the
// system's number for any other ("Systemfehler 13"); "" when the system gave
// no reason.
std::string ReasonText(const platform::NativeError& error);

}  // namespace quorva::tool
