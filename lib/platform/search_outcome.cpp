/*
 * Keeps one record for the whole process, so each search that starts wipes the verdict of the one
 * before.
 */
#include "quorva/platform/search_outcome.h"

#include <string>

namespace quorva::platform {

namespace {

struct LastSearch {
    std::string pattern;
    bool matchedNothing = false;
};

LastSearch& Last() {
    static LastSearch last;
    return last;
}

}  // namespace

void NoteSearchStarted(const char* pattern) {
    Last().pattern = pattern;
    Last().matchedNothing = false;
}

void NoteSearchMatchedNothing() { Last().matchedNothing = true; }

bool LastSearchMatchedNothing(const char* pattern) {
    const LastSearch& last = Last();
    // Without the flag, an empty pattern would equal the initial record before any search.
    return last.matchedNothing && last.pattern == pattern;
}

}  // namespace quorva::platform
