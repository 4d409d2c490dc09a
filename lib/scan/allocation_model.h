/// \file
/// The allocation model under its 2.0 name: it lives in the content layer
/// (quorva/content/allocation_model.h) and stays reachable here, and through
/// quorva::scan, through 2.x.
#pragma once

#include "quorva/content/allocation_model.h"
