/// \file
/// Copying and appending texts into fixed-size buffers, and zero-filling.
/// Sizes count the terminator. The texts have no length limit of their own:
/// whatever fits into size - 1 characters is kept (the cut-to-fit rule of
/// basics/bounded_text.h).
#pragma once

namespace quorva {

/// Copies text into destination, a buffer of size characters. 0 when it was
/// copied whole; 1 when it was cut to size - 1 characters. The two may
/// overlap. A size below 1 writes nothing and gives 1.
int CopyBounded(char* destination, int size, const char* text);

/// Appends text to the text held in destination, a buffer of size
/// characters. 0 when the joined text fits whole; 1 when it was cut to
/// size - 1 characters. text may lie within destination. A destination with
/// no terminator within size counts as its first size - 1 characters (and
/// gives 1). A size below 1 writes nothing and gives 1.
int AppendBounded(char* destination, int size, const char* text);

/// Sets the first count bytes of buffer to 0 and returns buffer. A count
/// below 1 writes nothing.
void* ZeroBuffer(void* buffer, int count);

}  // namespace quorva
