// Uses a few layers of an installed quorva library and checks what they give.
//   consumer <directory>   exit 0 when every answer is right
#include <cstdio>
#include <cstring>

#include "quorva/paths/path_names.h"
#include "quorva/version.h"
#include "quorva/scan/content_total.h"
#include "quorva/values/money_amount.h"

namespace {

int failures = 0;

// Counts a wrong answer and goes on, so one run reports every failed check; main turns the count
// into the exit code.
void Expect(bool right, const char* what) {
    if (!right) {
        std::fprintf(stderr, "wrong: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer <directory>\n");
        return 2;
    }
    char version[32];
    // Builds the text from the two numbers, so that the version macros are checked against each
    // other.
    std::snprintf(version, sizeof version, "%d.%d", QUORVA_VERSION_MAJOR, QUORVA_VERSION_MINOR);
    Expect(std::strcmp(version, QUORVA_VERSION_STRING) == 0, "QUORVA_VERSION_STRING");

    Expect(std::strcmp(quorva::PathFileName("C:\\Daten\\brief.txt"), "brief.txt") == 0, "PathFileName");

    quorva::MoneyAmount amount;
    // Parse and Format must give back the same text, with the point between thousands and the
    // comma before the decimals.
    amount.Parse("1.234,56");
    Expect(std::strcmp(amount.Format(), "1.234,56") == 0, "MoneyAmount");

    const quorva::ContentTotal total = quorva::SumContent(argv[1], nullptr, nullptr);
    // Bytes and files are printed, not checked, since they depend on the directory given.
    std::printf("%s: %llu bytes in %llu files\n", argv[1], static_cast<unsigned long long>(total.bytes),
                static_cast<unsigned long long>(total.files));
    Expect(total.directories >= 1, "SumContent");
    return failures == 0 ? 0 : 1;
}
