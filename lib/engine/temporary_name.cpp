#include "quorva/engine/temporary_name.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "quorva/platform/system_calls.h"

namespace quorva::engine {

namespace {

std::atomic<uint64_t> nameCounter{0};

// Differs between processes that start at different moments or at different
// addresses (the system places a program's data at random where it can).
uint64_t ProcessSeed() {
    static const uint64_t seed = platform::Os().monotonicMilliseconds() * 0x9E3779B97F4A7C15ull ^
                                 static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&nameCounter));
    return seed;
}

}  // namespace

void MakeTemporaryName(unsigned attempt, platform::NameTokenBuffer* name) {
    const uint64_t serial = nameCounter.fetch_add(1, std::memory_order_relaxed);
    char text[48];
    const int length = std::snprintf(text, sizeof(text), ".~qv%08x%06llx.tmp",
                                     static_cast<unsigned>(ProcessSeed() ^ (ProcessSeed() >> 32)) + attempt,
                                     static_cast<unsigned long long>(serial & 0xFFFFFF));
    std::memset(name->data, 0, sizeof(name->data));
    for (int i = 0; i < length; ++i)
        name->data[static_cast<size_t>(i) * platform::NAME_TOKEN_UNIT] = static_cast<unsigned char>(text[i]);
    name->bytes = static_cast<uint16_t>(static_cast<size_t>(length) * platform::NAME_TOKEN_UNIT);
}

}  // namespace quorva::engine
