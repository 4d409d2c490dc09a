#include "quorva/trees/directory_purge.h"

#include "quorva/engine/directory_listing.h"
#include "quorva/engine/mount_border.h"
#include "quorva/engine/root_opener.h"
#include "quorva/platform/system_calls.h"
#include "quorva/trees/directory_tables.h"
#include "quorva/trees/listing_core.h"

namespace quorva {

int PurgeDirectoryFiles(const char* dir) {
    if (engine::IsRefusedDeleteRoot(dir)) return 1;
    listedSize = 0;
    FileTableBatch batch(0);
    engine::KeptRoot root;
    const bool opened = OpenListingRoot(dir, &root) == platform::OS_OK;
    // The root of a mounted file system is refused as the handle tells,
    // whatever the text named when it was looked at.
    if (opened && engine::DeletingBorder(root.Handle()) != platform::OS_OK) return 1;
    if (opened) {
        // Read in full first: a removal while the directory is being read
        // could make the read skip names.
        engine::DirectoryListing listing;
        // What a failing read left unread stays; what it read goes.
        (void)listing.Read(root.Handle());
        bool full = false;
        for (size_t i = 0; i < listing.Count(); ++i) {
            const engine::DirectoryListing::Item& item = listing.At(i);
            if (item.kind != platform::LISTED_FILE) continue;
            if (!full) full = !batch.Offer(listing.Name(item), item.flags, item.size);
            // A read-only file is protected as the platform's own delete
            // protects it; a POSIX unlink would not ask.
            platform::EntryStatus status{};
            const platform::NameToken name = listing.Token(item);
            if (platform::Os().statusAt(root.Handle(), name, &status) != platform::OS_OK) continue;
            if ((status.flags & platform::LISTED_LINK) == 0 &&
                (status.attributes & platform::ATTRIBUTE_READONLY) != 0) {
                continue;
            }
            (void)platform::Os().removeAt(root.Handle(), name, platform::REMOVE_ENTRY);
        }
    }
    batch.Write();
    return 0;
}

}  // namespace quorva
