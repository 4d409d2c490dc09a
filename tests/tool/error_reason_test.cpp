// The words a message gives for why something failed.
#include <gtest/gtest.h>

#include "tool/error_reason.h"

namespace quorva::tool {
namespace {

using platform::ErrorCause;

TEST(ReasonText, CommonCausesInGermanWordsOthersByNumber) {
    const struct {
        ErrorCause cause;
        int code;
        const char* text;
    } cases[] = {
        {ErrorCause::None, 0, ""},
        {ErrorCause::AccessDenied, 13, "Zugriff verweigert"},
        {ErrorCause::NotFound, 2, "nicht gefunden"},
        {ErrorCause::NameTooLong, 36, "Name zu lang"},
        {ErrorCause::InputOutput, 5, "Ein-/Ausgabefehler"},
        {ErrorCause::NoSpace, 28, "kein Speicherplatz mehr frei"},
        {ErrorCause::TooManyLinks, 31, "zu viele Verknuepfungen"},
        {ErrorCause::Other, 16, "Systemfehler 16"},
        {ErrorCause::Other, -1073741790, "Systemfehler -1073741790"},
    };
    for (const auto& c : cases) {
        platform::NativeError error;
        error.code = c.code;
        error.cause = c.cause;
        EXPECT_EQ(ReasonText(error), c.text) << c.code;
    }
}

}  // namespace
}  // namespace quorva::tool
