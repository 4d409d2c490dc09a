// Code written against quorva 2.0, which had <includedir>/quorva on the
// include path: "scan/content_total.h" without the prefix still builds
// through 2.x (deprecated; the prefixed form is "quorva/scan/content_total.h").
//   old_form <directory>   exit 0 when the library counts files there
#include <cstdio>

#include "paths/path_names.h"
#include "scan/content_total.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: old_form <directory>\n");
        return 2;
    }
    const quorva::ContentTotal total = quorva::SumContent(argv[1], quorva::ContentOptions{});
    return total.files > 0 && quorva::PathDriveLetter("c:\\x") == 'C' ? 0 : 1;
}
