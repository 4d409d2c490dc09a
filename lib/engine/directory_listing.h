/// \file
/// One directory read in full into memory of its own: names, tokens, kinds,
/// flags and sizes copied out of the batch buffer, so that the next read (or
/// a delete in the directory meanwhile) cannot disturb them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/directory_batch.h"
#include "platform/handle_operations.h"

namespace quorva::engine {

class DirectoryListing {
public:
    struct Item {
        uint64_t size;
        uint32_t nameOffset;   ///< into the listing's bytes, zero-terminated
        uint32_t tokenOffset;
        uint16_t tokenBytes;
        uint8_t kind;
        uint8_t flags;
    };

    /// Reads directory (open) from its current position to its end. False
    /// when a read failed: the items read before it stay. kindsOnly: files
    /// may come without size and read-only flag (DirectoryBatch::kindsOnly).
    bool Read(platform::DirectoryHandle directory, bool kindsOnly = false);

    size_t Count() const { return items_.size(); }
    const Item& At(size_t index) const { return items_[index]; }
    const char* Name(const Item& item) const { return bytes_.data() + item.nameOffset; }
    platform::NameToken Token(const Item& item) const {
        return platform::NameToken{bytes_.data() + item.tokenOffset, item.tokenBytes};
    }

private:
    std::vector<Item> items_;
    std::string bytes_;
};

}  // namespace quorva::engine
