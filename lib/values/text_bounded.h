/// \file
/// Kept through 2.x for code that includes it here: the bounded copy and
/// append live in basics/text_bounded.h.
#pragma once

#include "quorva/basics/text_bounded.h"
