/*
 * Runs WildcardMatch over a table of pattern, name and expected answer, printing the pair that
 * fails.
 */
#include "quorva/platform/wildcard.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(WildcardMatch, FollowsThePlatformSearchRules) {
    // "*.*" also takes a name without a dot, while "*." takes only such names. A star in the name
    // is an ordinary character, so "*a" misses "*". The last name has no b.
    const MatchCase cases[] = {
        {"*.*", "liste", true},
        {"*.*", "a.txt", true},
        {"*", ".profil", true},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.doc", false},
        {"*.txt", "a.b.txt", true},
        {"*.", "liste", true},
        {"*.", "a.txt", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*.TxT", "brief.txt", true},
        {"brief", "BRIEF", true},
        {"*.txt", "*\\a.txt", true},
        {"*.txt", "*x.txt", true},
        {"*a", "*", false},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(quorva::platform::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
    }
}

}  // namespace
