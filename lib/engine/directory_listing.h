/// \file
/// One directory read in full into memory of its own: names, tokens, kinds,
/// flags and sizes copied out of the batch buffer, so that the next read (or
/// a delete in the directory meanwhile) cannot disturb them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"

namespace quorva::engine {

/// The entries of one directory, read to its end in the order of the read; their names and tokens are kept in the listing's own bytes.
class DirectoryListing {
public:
    /// One entry: where its name and token lie in the listing's bytes, and its size, kind and flags as the read gave them (see ListedEntry).
    struct Item {
        uint64_t size;  ///< files: the whole size; 0 otherwise
        uint32_t nameOffset;  ///< into the listing's bytes, zero-terminated
        uint32_t tokenOffset;  ///< into the listing's bytes: the name as the file system gave it
        uint16_t tokenBytes;  ///< the token's length in bytes
        uint8_t kind;  ///< LISTED_FILE, LISTED_DIRECTORY, LISTED_DIRECTORY_LINK
        uint8_t flags;  ///< LISTED_LINK, LISTED_SPECIAL, LISTED_NAME_UNCARRIED, LISTED_READ_ONLY
    };

    /// Reads directory (open) from its current position to its end. False
    /// when a read failed: the items read before it stay. kindsOnly: files
    /// may come without size and read-only flag (DirectoryBatch::kindsOnly).
    [[nodiscard]] bool Read(platform::DirectoryHandle directory, bool kindsOnly = false);

    size_t Count() const { return items_.size(); }  ///< the entries read
    const Item& At(size_t index) const { return items_[index]; }  ///< the entry at index, below Count()
    const char* Name(const Item& item) const {
        return bytes_.data() + item.nameOffset;
    }  ///< the entry's text name, zero-terminated
    /// The entry's name as the file system gave it, for the handle operations.
    platform::NameToken Token(const Item& item) const {
        return platform::NameToken{bytes_.data() + item.tokenOffset, item.tokenBytes};
    }

private:
    bool ReadAll(platform::DirectoryHandle directory, bool kindsOnly, unsigned statusReads);
    std::vector<Item> items_;
    std::string bytes_;
};

}  // namespace quorva::engine
