/// \file
/// Where a scanner's tree operation starts: the caller's directory text,
/// opened once by the tree engine. Below it the operation names nothing by
/// text. Internal to lib/scan.
#pragma once

#include "quorva/engine/root_opener.h"

namespace quorva::listing {

/// A text that is nothing but the root of a drive or file system as a drive
/// text spells it ("C:\", "/", "\"): it names no directory the tree
/// operations work on, as a directory test of a text ending in a separator
/// finds none.
bool IsBareRootText(const char* text);

/// Opens text ("" the working directory) as a root the operation keeps,
/// following links as the caller named it. When the open fails, the drive of
/// the text is reconnected once and the open tried once more. OS_OK, or the
/// OS_* of the last try.
platform::OsResult OpenKeptRoot(const char* text, engine::KeptRoot* root);

/// The same for a root the operation removes (RemovableRoot: a link there is
/// the link itself; a text with a dot element or a drive or file-system root
/// is refused, OS_REFUSED, without a second try). The text comes cut, as
/// its operation cut it once.
platform::OsResult OpenRemovableRoot(const engine::DoorText& door, engine::RemovableRoot* root);

}  // namespace quorva::listing
