// The file system of the drive a fit check with /C counts for.
#pragma once

#include "tool/fit_check.h"

namespace quorva::tool {

// Fills target with the layout of the drive's volume (letter in either
// case): its format, unit and what the format's count needs. False when the
// drive cannot answer; target then keeps what it held.
bool QueryTargetDrive(char letter, TargetDrive* target);

}  // namespace quorva::tool
