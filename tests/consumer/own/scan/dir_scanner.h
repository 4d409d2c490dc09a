// The consumer's own scan/dir_scanner.h, of the same name as one of the
// library's: only the consumer's code may see it.
#pragma once

#ifndef CONSUMER_OWN_CODE
#error "a library header included the consumer's own scan/dir_scanner.h"
#endif

namespace consumer {
constexpr int OWN_DIR_SCANNER = 2;
}  // namespace consumer
