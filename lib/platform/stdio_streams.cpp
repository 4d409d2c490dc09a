// The byte-stream calls are the C library's on every platform; both backends
// share them from here.
#include <cstdio>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

size_t ReadStream(void* buffer, size_t size, size_t count, std::FILE* stream) {
    return std::fread(buffer, size, count, stream);
}

size_t WriteStream(const void* buffer, size_t size, size_t count, std::FILE* stream) {
    return std::fwrite(buffer, size, count, stream);
}

int CloseStream(std::FILE* stream) { return std::fclose(stream); }

}  // namespace quorva::platform::backend
