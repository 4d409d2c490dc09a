// The file system of the drive a fit check with /C counts for.
#pragma once

#include "tool/fit_check.h"

namespace quorva::tool {

// Fills target with the allocation unit of the drive (letter in either case)
// and whether its file system holds files of 4 GiB. False when the drive
// cannot answer both; target then keeps what it held (sizes as they are,
// big files allowed).
bool QueryTargetDrive(char letter, TargetDrive* target);

}  // namespace quorva::tool
