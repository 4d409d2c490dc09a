/// \file
/// Kept through 2.x for code that includes it here: the bounded text, with
/// its two rules for what does not fit, lives in basics/bounded_text.h.
#pragma once

#include "quorva/basics/bounded_text.h"
