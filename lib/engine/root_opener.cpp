/*
 * Turns a caller's path text into open handles. The text is cut once into a DoorText; a root that
 * is kept is opened directly, while one that is to go is held as its parent directory, its last
 * name and its status. RemovableRoot::Open has to succeed before OpenDirectory or Remove, since
 * both work from those three stored values.
 */
#include "quorva/engine/root_opener.h"

#include <chrono>
#include <cstring>
#include <utility>

#include "quorva/engine/mount_border.h"
#include "quorva/engine/read_average.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

// Copies the text and its elements into strings of its own, so the door stays valid after the
// buffer the cut was made from is gone.
DoorText DoorOf(const PathCut& cut) {
    DoorText door;
    door.text.assign(cut.text.data(), cut.text.size());
    door.drive = cut.drive;
    door.rooted = cut.rooted;
    door.elements.assign(cut.elements.begin(), cut.elements.end());
    door.dotted = cut.HasDotElement();
    return door;
}

DoorText CutDoorText(const char* text) { return DoorOf(CutPath(text)); }

bool HasDotElement(const char* text) { return CutPath(text).HasDotElement(); }

bool IsRefusedDeleteRoot(const DoorText& door) {
    // The order matters: isVolumeRoot is asked last, so it gets neither an empty text nor one with
    // a dot element; "Q:.." is refused by dotted alone.
    return door.text.empty() || door.dotted || Os().isVolumeRoot(door.text.c_str());
}

bool IsRefusedDeleteRoot(const char* text) { return IsRefusedDeleteRoot(CutDoorText(text)); }

platform::OsResult KeptRoot::Open(const char* text) {
    const auto began = std::chrono::steady_clock::now();
    switch (Os().openDirectory(text, handle_.Receive()).code) {
    case platform::OsCode::OK:
        // The open asks the drive for every name of the path: a drive that
        // waits shows here, before the root's own statuses are read.
        ThreadReadAverage().Note(std::chrono::steady_clock::now() - began);
        return platform::OsCode::OK;
    case platform::OsCode::GONE: (void)handle_.Release(); return platform::OsCode::GONE;
    default: (void)handle_.Release(); return platform::OsCode::REFUSED;
    }
}

platform::OsResult KeptRoot::OpenForDeleting(const char* text) {
    const platform::OsResult code = Open(text);
    if (code != platform::OsCode::OK) return code;
    // Any answer but OK counts as a border, a failure to tell included, so content is cleared only
    // where the check passed.
    if (DeletingBorder(handle_.Get()) != platform::OsCode::OK) {
        handle_.Reset();
        return platform::OsCode::REFUSED;
    }
    return platform::OsCode::OK;
}

platform::OsResult RemovableRoot::Open(const char* text) { return Open(CutDoorText(text)); }

platform::OsResult RemovableRoot::Open(const DoorText& door) {
    // The old parent goes first and the new one is stored last, so after a failed Open there is no
    // parent, though name_ and status_ may have been overwritten already.
    parent_.Reset();
    if (IsRefusedDeleteRoot(door)) return platform::OsCode::REFUSED;
    const char* text = door.text.c_str();
    platform::OwnedDirectory parent;
    platform::OsResult code = Os().openParentOf(text, parent.Receive(), &name_);
    if (code != platform::OsCode::OK) return code;
    code = Os().statusAt(parent.Get(), name_.Token(), &status_);
    if (code != platform::OsCode::OK) return code;
    parent_ = std::move(parent);
    return platform::OsCode::OK;
}

bool RemovableRoot::IsLink() const {
    // Either mark makes it a link: a LISTED_DIRECTORY that has LISTED_LINK set fails IsDirectory
    // too, so Remove takes it as an entry.
    return status_.kind == platform::LISTED_DIRECTORY_LINK || (status_.flags & platform::LISTED_LINK) != 0;
}

bool RemovableRoot::IsDirectory() const { return status_.kind == platform::LISTED_DIRECTORY && !IsLink(); }

platform::OsResult RemovableRoot::OpenDirectory(platform::DirectoryHandle* opened) const {
    *opened = platform::NO_DIRECTORY;
    // Owns the handle during the checks, so each early return below closes it; Release at the end
    // hands it to the caller.
    platform::OwnedDirectory handle;
    platform::OsResult code = Os().openChildDirectory(parent_.Get(), name_.Token(), handle.Receive());
    if (code != platform::OsCode::OK) return code;
    platform::EntryStatus now{};
    code = Os().directoryStatus(handle.Get(), &now);
    // Another directory moved in between the status and the open: not the
    // one the caller named when the call began.
    if (code == platform::OsCode::OK && !platform::SameObject(now, status_)) {
        code = platform::OsCode::WRONG_KIND;
    }
    // The root of a mounted file system is never a deleting root, however
    // the text reached it.
    if (code == platform::OsCode::OK && DeletingBorder(handle.Get()) != platform::OsCode::OK)
        code = platform::OsCode::REFUSED;
    if (code != platform::OsCode::OK) return code;
    *opened = handle.Release();
    return platform::OsCode::OK;
}

platform::OsResult RemovableRoot::Remove(bool forced) const {
    const int how =
        (IsDirectory() ? platform::REMOVE_DIRECTORY : platform::REMOVE_ENTRY) | (forced ? platform::REMOVE_FORCED : 0);
    const platform::OsResult code = Os().removeAt(parent_.Get(), name_.Token(), how);
    return code == platform::OsCode::GONE ? platform::OsCode::OK : code;
}

}  // namespace quorva::engine
