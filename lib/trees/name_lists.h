/// \file
/// Unlimited listings of one directory as texts, unsorted, in the order of
/// the directory search; nothing below the directory is visited.
///
/// Every text is a RECORD_TEXT_SIZE-byte entry; a text that does not fit is
/// left out and sets tableOverflow, as does a name holding a separator (the
/// text would name another entry) and an entry that cannot be had memory
/// for. A name no text can name (a separator, "." or "..", a name the code
/// page cannot carry) is also counted in UnnameableEntries
/// (paths/unnameable_entries.h), which a listing at index 0, and every
/// CollectSubdirectoryNames, sets to 0 first. The extension string is that of the directory tables; a file matched
/// by two groups is written twice.
#pragma once

namespace quorva {

/// The names of the matching files of dir, written to recordList at start,
/// start + 1, ... With start 0, listedSize starts again at 0; every listed
/// size is added to it. Sets lastCount to the result, the number written.
int CollectFileNames(const char* dir, const char* extensions, int start);

/// As CollectFileNames, with "%s\\%s" of dir and the name as the text: the
/// library's form, joined with a backslash on every platform
/// (platform::PlatformPathForm gives the platform's).
int CollectFilePaths(const char* dir, const char* extensions, int start);

/// The names of the subdirectories of dir ("." and ".." excepted, directory
/// links included), written to subdirectoryList, which starts anew with the
/// first name. Returns the number of names; lastCount is not changed.
int CollectSubdirectoryNames(const char* dir);

}  // namespace quorva
