// The words a message gives for why something failed.
#include <gtest/gtest.h>

#include "tool/error_reason.h"

namespace quorva::tool {
namespace {

using platform::ErrorCause;

// The cause chooses the words and the number shows only for OTHER: 13 with ACCESS_DENIED gives
// "Zugriff verweigert", 16 with OTHER gives "Systemfehler 16". NONE gives an empty text.
TEST(ReasonText, CommonCausesInGermanWordsOthersByNumber) {
    const struct {
        ErrorCause cause;
        // Signed, as the last case shows: a negative code keeps its minus sign in the text.
        int code;
        const char* text;
    } cases[] = {
        {ErrorCause::NONE, 0, ""},
        {ErrorCause::ACCESS_DENIED, 13, "Zugriff verweigert"},
        {ErrorCause::NOT_FOUND, 2, "nicht gefunden"},
        {ErrorCause::NAME_TOO_LONG, 36, "Name zu lang"},
        {ErrorCause::INPUT_OUTPUT, 5, "Ein-/Ausgabefehler"},
        {ErrorCause::NO_SPACE, 28, "kein Speicherplatz mehr frei"},
        {ErrorCause::TOO_MANY_LINKS, 31, "zu viele Verknuepfungen"},
        {ErrorCause::OUTPUT_CLOSED, 32, "Ausgabe geschlossen"},
        {ErrorCause::OTHER, 16, "Systemfehler 16"},
        {ErrorCause::OTHER, -1073741790, "Systemfehler -1073741790"},
    };
    for (const auto& c : cases) {
        platform::NativeError error;
        error.code = c.code;
        error.cause = c.cause;
        // The code labels a failure, which tells the two OTHER cases apart.
        EXPECT_EQ(ReasonText(error), c.text) << c.code;
    }
}

}  // namespace
}  // namespace quorva::tool
