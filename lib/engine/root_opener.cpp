#include "quorva/engine/root_opener.h"

#include <chrono>
#include <cstring>
#include <utility>

#include "quorva/engine/mount_border.h"
#include "quorva/engine/read_average.h"
#include "quorva/platform/system_calls.h"

namespace quorva::engine {

using platform::Os;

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
    return door.text.empty() || door.dotted || Os().isVolumeRoot(door.text.c_str());
}

bool IsRefusedDeleteRoot(const char* text) { return IsRefusedDeleteRoot(CutDoorText(text)); }

int KeptRoot::Open(const char* text) {
    const auto began = std::chrono::steady_clock::now();
    switch (Os().openDirectory(text, handle_.Receive())) {
    case platform::OS_OK:
        // The open asks the drive for every name of the path: a drive that
        // waits shows here, before the root's own statuses are read.
        ThreadReadAverage().Note(std::chrono::steady_clock::now() - began);
        return platform::OS_OK;
    case platform::OS_GONE: (void)handle_.Release(); return platform::OS_GONE;
    default: (void)handle_.Release(); return platform::OS_REFUSED;
    }
}

int KeptRoot::OpenForDeleting(const char* text) {
    const int code = Open(text);
    if (code != platform::OS_OK) return code;
    if (DeletingBorder(handle_.Get()) != platform::OS_OK) {
        handle_.Reset();
        return platform::OS_REFUSED;
    }
    return platform::OS_OK;
}

int RemovableRoot::Open(const char* text) { return Open(CutDoorText(text)); }

int RemovableRoot::Open(const DoorText& door) {
    parent_.Reset();
    if (IsRefusedDeleteRoot(door)) return platform::OS_REFUSED;
    const char* text = door.text.c_str();
    platform::OwnedDirectory parent;
    int code = Os().openParentOf(text, parent.Receive(), &name_);
    if (code != platform::OS_OK) return code;
    code = Os().statusAt(parent.Get(), name_.Token(), &status_);
    if (code != platform::OS_OK) return code;
    parent_ = std::move(parent);
    return platform::OS_OK;
}

bool RemovableRoot::IsLink() const {
    return status_.kind == platform::LISTED_DIRECTORY_LINK || (status_.flags & platform::LISTED_LINK) != 0;
}

bool RemovableRoot::IsDirectory() const { return status_.kind == platform::LISTED_DIRECTORY && !IsLink(); }

int RemovableRoot::OpenDirectory(platform::DirectoryHandle* opened) const {
    *opened = platform::NO_DIRECTORY;
    platform::OwnedDirectory handle;
    int code = Os().openChildDirectory(parent_.Get(), name_.Token(), handle.Receive());
    if (code != platform::OS_OK) return code;
    platform::EntryStatus now{};
    code = Os().directoryStatus(handle.Get(), &now);
    // Another directory moved in between the status and the open: not the
    // one the caller named when the call began.
    if (code == platform::OS_OK && !platform::SameObject(now, status_)) {
        code = platform::OS_WRONG_KIND;
    }
    // The root of a mounted file system is never a deleting root, however
    // the text reached it.
    if (code == platform::OS_OK && DeletingBorder(handle.Get()) != platform::OS_OK) code = platform::OS_REFUSED;
    if (code != platform::OS_OK) return code;
    *opened = handle.Release();
    return platform::OS_OK;
}

int RemovableRoot::Remove(bool forced) const {
    const int how =
        (IsDirectory() ? platform::REMOVE_DIRECTORY : platform::REMOVE_ENTRY) | (forced ? platform::REMOVE_FORCED : 0);
    const int code = Os().removeAt(parent_.Get(), name_.Token(), how);
    return code == platform::OS_GONE ? platform::OS_OK : code;
}

}  // namespace quorva::engine
