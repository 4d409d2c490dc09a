// What the last directory search of this process found out about its
// directory, kept alike by both backends for searchMatchedNothing.
#pragma once

namespace quorva::platform {

// A search with pattern starts; nothing is known of it yet.
void NoteSearchStarted(const char* pattern);

// The search just started read its directory and nothing there matched.
void NoteSearchMatchedNothing();

// True when the last search started had pattern and matched nothing in a
// directory it could read.
bool LastSearchMatchedNothing(const char* pattern);

}  // namespace quorva::platform
