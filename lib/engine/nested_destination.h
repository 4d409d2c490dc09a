/// \file
/// Whether a copy's destination is its source or lies inside it, decided on
/// opened directories (device and identity), never on the texts: a link or
/// another spelling on the way leads to the same answer, as `cp -r` refuses
/// to copy a directory into itself.
#pragma once

#include "quorva/platform/handle_operations.h"
#include "quorva/platform/os_types.h"

namespace quorva::engine {

/// True when the nearest folder of destination that exists (destination
/// itself, or the nearest of its parents; the working directory for a
/// relative text none of whose folders exist) is source (open) or a folder
/// below it. False as well when nothing of destination can be opened: the
/// copy then fails on its own at its first file.
bool LiesInside(const char* destination, platform::DirectoryHandle source);

}  // namespace quorva::engine
