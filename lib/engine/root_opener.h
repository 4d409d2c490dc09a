/// \file
/// The door of the tree engine: the caller's path text is parsed here, once,
/// and what comes out is an open directory (and for a root that goes, the
/// directory holding it and its last name as a token). Below this point the
/// engine names nothing by text.
#pragma once

#include <string>
#include <vector>

#include "quorva/basics/path_split.h"
#include "quorva/platform/directory_batch.h"
#include "quorva/platform/handle_operations.h"
#include "quorva/platform/handle_owners.h"
#include "quorva/platform/os_result.h"

namespace quorva::engine {

/// The caller's text with its cut (basics/path_split.h: its drive, whether it
/// starts at a root, its elements between separators), made once where the
/// text enters the library; the openers below take it as it is and never cut
/// the text again. A drive-relative form has its elements right after the
/// colon: "Q:..\\x" is the drive Q, not rooted, with ".." and "x".
struct DoorText {
    std::string text;  ///< the caller's text, as the system opens it
    char drive = 0;  ///< the drive letter upper-cased; 0 for none
    bool rooted = false;  ///< a separator follows the drive (or starts the text)
    std::vector<std::string> elements;  ///< the elements between separators, in order
    bool dotted = false;  ///< an element is "." or "..": deleting calls refuse the text
};
/// The door of a text its caller has cut already (cut.text is the text).
DoorText DoorOf(const PathCut& cut);
/// Cuts text as DoorText says: DoorOf(CutPath(text)).
DoorText CutDoorText(const char* text);

/// True when text has an element "." or ".." (as CutDoorText cuts it):
/// "a\..\\b", "a/./b", "..", "a\.", "Q:..", "Q:.\..". Deleting calls refuse
/// such a text whole, since the element would lead them somewhere the caller
/// did not spell out.
bool HasDotElement(const char* text);

/// What a deleting call never works on: a text with a dot element, the root
/// of a drive or file system (Os().isVolumeRoot), an empty text.
bool IsRefusedDeleteRoot(const DoorText& door);
/// The same for a text not cut yet.
bool IsRefusedDeleteRoot(const char* text);

/// A root the call keeps (its content is cleared, copied or counted): the
/// caller's text opened as a directory, following links as the caller named
/// it. Closed by the destructor.
class KeptRoot {
public:
    KeptRoot() = default;
    KeptRoot(const KeptRoot&) = delete;
    KeptRoot& operator=(const KeptRoot&) = delete;

    /// OsCode::OK, OsCode::GONE (nothing there, or no directory), OsCode::REFUSED (there,
    /// not readable).
    platform::OsResult Open(const char* text);
    /// The same for a root whose content a deleting call removes: what was
    /// opened is refused (OsCode::REFUSED, closed again) when it is the root of a
    /// mounted file system or volume, as the handle itself tells, whatever
    /// the text named when it was looked at.
    platform::OsResult OpenForDeleting(const char* text);
    /// The open root; NO_DIRECTORY until an open succeeds.
    platform::DirectoryHandle Handle() const { return handle_.Get(); }

private:
    platform::OwnedDirectory handle_;
};

/// A root the call removes with its content: the directory holding the last
/// element of the text (links on the way followed, as the caller named it),
/// the last element as a token and its status, never following it. When the
/// root itself is a link (of any kind), it is removed as the link alone and
/// nothing is done through it, as `rm -rf link` does. Open refuses (OsCode::REFUSED,
/// nothing opened) a text with a dot element and the root of a drive or file
/// system. Closes what it opened in its destructor.
class RemovableRoot {
public:
    RemovableRoot() = default;
    RemovableRoot(const RemovableRoot&) = delete;
    RemovableRoot& operator=(const RemovableRoot&) = delete;

    /// OsCode::OK, OsCode::GONE (no such entry, or its directory is missing),
    /// OsCode::REFUSED (see above, or not readable), OsCode::WRONG_KIND (a text
    /// without a last element).
    platform::OsResult Open(const DoorText& door);
    /// The same for a text not cut yet.
    platform::OsResult Open(const char* text);

    /// The directory that holds the root entry, open.
    platform::DirectoryHandle Parent() const { return parent_.Get(); }
    platform::NameToken Name() const { return name_.Token(); }  ///< the root entry's last element, as a token
    const platform::EntryStatus& Status() const {
        return status_;
    }  ///< the root entry's own status (a link not followed)
    /// A directory that is no link: the walk goes into it.
    bool IsDirectory() const;
    /// A link of any kind, a directory link included: removed as an entry.
    bool IsLink() const;

    /// Opens the root directory itself below Parent() (never through a link
    /// put there meanwhile, and only the directory Status() describes; a
    /// mount root, as the opened handle tells, is refused: OsCode::REFUSED).
    /// OsCode::OK and the handle, which the caller closes; or OS_* why not.
    platform::OsResult OpenDirectory(platform::DirectoryHandle* opened) const;

    /// Removes the root entry: a directory (empty by now) or the link or other
    /// entry itself. OsCode::OK (also when it was gone already), or the OS_* of
    /// removeAt.
    platform::OsResult Remove(bool forced) const;

private:
    platform::OwnedDirectory parent_;
    platform::NameTokenBuffer name_{};
    platform::EntryStatus status_{};
};

}  // namespace quorva::engine
