/// \file
/// Unlimited listings of a whole tree into recordList, unsorted, in the order
/// of the directory search.
///
/// A walk begins with the caller's call with start 0: listedSize,
/// listedSizeExact and the caller's level counter are set to 0 and
/// recordListRoot to dir. Then the files of dir matching the extension string
/// (three-character groups, see extension_groups.h) come first, group by
/// group; a file matched by two groups is written twice. Then each
/// subdirectory in search order, and the records of its own subtree at the next
/// level, "%s\\%s" of dir and its name. Records are written at start,
/// start + 1, ...; lastCount and the result are the number written for the
/// tree below dir.
///
/// The tree is walked by directory handles (dir itself opened as named, a
/// link followed): a name is never read as a path, directory links are
/// neither listed nor entered, pipes and the like are listed as files and
/// never opened, a link to a file is a file of the link's own size.
///
/// Texts are held in RECORD_TEXT_SIZE-byte fields: a directory whose path does
/// not fit is left out with everything below it, and so is an entry that
/// cannot be had memory for; both set tableOverflow. So does an entry no text
/// can name (a separator in its name, a name the code page cannot carry),
/// left out with everything below it: "%s\\%s" of a record's directory and
/// name always names the very entry recorded. Such entries are counted in
/// UnnameableEntries (paths/unnameable_entries.h), a directory once for
/// itself and all below it; a walk that begins sets it to 0 first.
#pragma once

#include <cstdint>

namespace quorva {

/// Files and directories: a directory's record comes directly before the
/// records of its subtree.
int CollectTreeRecords(const char* dir, const char* extensions, int start, int32_t& level);

/// Files only.
int CollectFileRecords(const char* dir, const char* extensions, int start, int32_t& level);

}  // namespace quorva
