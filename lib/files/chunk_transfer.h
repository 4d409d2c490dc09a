/// \file
/// Moving a file's bytes between two open streams in fixed chunks, the common
/// core of the two copy operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quorva {

/// Moves size bytes from source to destination: size / chunkSize whole chunks,
/// then the rest if there is one, each chunk in full or not at all (block holds
/// chunkSize bytes). Always closes destination. True when every chunk moved and
/// the close succeeded (a write the platform buffered can fail at the close).
bool TransferInChunks(std::FILE* source, std::FILE* destination, uint64_t size, void* block, size_t chunkSize);

/// Removes what a failed copy left under path, whatever its attributes.
void RemovePartialCopy(const char* path);

}  // namespace quorva
