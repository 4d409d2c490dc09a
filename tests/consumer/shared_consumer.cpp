// Loads the shared library that links quorva's scan layer.
//   shared_consumer <directory> <files expected>
#include <cstdio>
#include <cstdlib>

#include "content_sum.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: shared_consumer <directory> <files expected>\n");
        return 2;
    }
    const long long files = CountFiles(argv[1]);
    const long long expected = std::atoll(argv[2]);
    if (files != expected) {
        std::fprintf(stderr, "wrong: %lld files below %s, expected %lld\n", files, argv[1], expected);
        return 1;
    }
    return 0;
}
