// The consumer's own platform/os_types.h, of the same name as one of the
// library's: only the consumer's code may see it.
#pragma once

#ifndef CONSUMER_OWN_CODE
#error "a library header included the consumer's own platform/os_types.h"
#endif

namespace consumer {
constexpr int OWN_OS_TYPES = 1;
}  // namespace consumer
