/// \file
/// The fit check's walk under its 2.0 name: it lives in the content layer
/// (quorva/content/content_total.h) and stays reachable here, and through
/// quorva::scan, through 2.x.
#pragma once

#include "quorva/content/content_total.h"
