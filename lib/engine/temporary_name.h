/// \file
/// Names the copy writes under before a file is whole: made up of ASCII
/// characters in the platform's token units, different from call to call and
/// from process to process, so that two copies into one directory do not
/// meet.
#pragma once

#include "quorva/platform/handle_operations.h"

namespace quorva::engine {

/// A fresh temporary name; attempt counts the names already found taken.
void MakeTemporaryName(unsigned attempt, platform::NameTokenBuffer* name);

}  // namespace quorva::engine
