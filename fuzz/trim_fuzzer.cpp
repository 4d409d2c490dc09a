// StripQuotes, CollapseBlanks and TrimBlanks: results within the caller's
// text and of the promised shape.
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/text_trim.h"

using namespace quorva;

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const std::string text = std::string(input.Rest().c_str());

    std::vector<char> quoted = fuzz::Terminated(text);
    StripQuotes(quoted.data());
    const std::string stripped = quoted.data();
    FUZZ_CHECK(stripped.size() <= text.size());
    // With a leading quote the result must be the text right behind it, up to some point before
    // the next quote; otherwise it must be a beginning of the text itself.
    if (!text.empty() && text[0] == '\'') {
        FUZZ_CHECK(stripped.find('\'') == std::string::npos);
        FUZZ_CHECK(text.compare(1, stripped.size(), stripped) == 0);
    } else {
        FUZZ_CHECK(text.compare(0, stripped.size(), stripped) == 0);
    }

    std::vector<char> trimmed = fuzz::Terminated(text);
    TrimBlanks(trimmed.data());
    const std::string trimmedText = trimmed.data();
    FUZZ_CHECK(trimmedText.size() <= text.size());
    if (!trimmedText.empty()) {
        // Both ends are free of tabs as well as blanks; inside the text either may remain.
        FUZZ_CHECK(!IsBlankOrTab(trimmedText.front()) && !IsBlankOrTab(trimmedText.back()));
        // Trimming takes from the ends alone, so the result must still stand in the text as one
        // piece.
        FUZZ_CHECK(text.find(trimmedText) != std::string::npos);
    }

    std::vector<char> collapsed = fuzz::Terminated(text);
    CollapseBlanks(collapsed.data());
    const std::string collapsedText = collapsed.data();
    // Only pairs of blanks are ruled out; tabs inside the text are not.
    FUZZ_CHECK(collapsedText.find("  ") == std::string::npos);
    // Measured against the trimmed text, not the original, because collapsing has to trim the ends
    // too.
    FUZZ_CHECK(collapsedText.size() <= trimmedText.size());
    if (!collapsedText.empty()) {
        FUZZ_CHECK(!IsBlankOrTab(collapsedText.front()) && !IsBlankOrTab(collapsedText.back()));
    }
    // Only blanks were taken out.
    std::string withoutBlanks;
    // Both sides lose their blanks and must then be equal, which shows that every other character,
    // inner tabs included, kept its place. The trimmed text is the base, since tabs at the ends go
    // in both.
    for (char c : trimmedText) {
        if (c != ' ') withoutBlanks += c;
    }
    std::string collapsedWithoutBlanks;
    for (char c : collapsedText) {
        if (c != ' ') collapsedWithoutBlanks += c;
    }
    FUZZ_CHECK(withoutBlanks == collapsedWithoutBlanks);
    return 0;
}
