/// \file
/// Entries a listing leaves out because no text of the library can name
/// them: a name the caller's code page cannot carry (the platform's text is
/// only a stand-in, "b?r" for a name with a letter outside it), a name that
/// holds a separator or is "." or "..", or one that would make the joined
/// text read as a drive. Joined into a path, such a name would name another
/// entry than the one listed, or none, and a caller acting on the path (a
/// delete) would act elsewhere.
///
/// Every listing that hands out names or paths (the directory tables, the
/// growable lists, the scanner's listings and tree listings) reports here how
/// many it left out: the count starts again at 0 with a listing that starts
/// at index 0 (or has no index, such as a subdirectory listing) and grows
/// with each entry left out until the caller reads it. A directory left out
/// counts once for itself and everything below it. Walks that act by handle
/// (counting, the fit check, copies, deletes) reach such entries by their
/// tokens and go on counting, copying and deleting them; they report nothing
/// here. The table listings' tableOverflow still says only that a table was
/// full or a text did not fit its field.
#pragma once

#include <cstdint>

namespace quorva {

/// Entries the last listing left out because no text can name them.
uint32_t UnnameableEntries();

/// For the listings: a listing that starts anew calls Restart first, and
/// Note for each entry it leaves out.
void RestartUnnameableEntries();
/// Counts one more entry left out (see RestartUnnameableEntries).
void NoteUnnameableEntry();

/// Whether name, joined to its directory with a backslash, names that very
/// entry: not carried exactly (uncarried set), empty, "." or "..", holding a
/// separator ('\\' or '/'), or, when it begins the joined text (an empty
/// directory, or the first element of a path below a tree's root),
/// with a colon as its second character, it does not.
bool IsNameableElement(const char* name, bool uncarried, bool beginsText);

}  // namespace quorva
