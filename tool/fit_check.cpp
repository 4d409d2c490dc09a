#include "tool/fit_check.h"

#include <vector>

namespace quorva::tool {

// Provisional: the directory walk arrives with the directory scanner.
double ContentSize(char* /*path*/) { return 0.0; }

FitVerdict CheckFit(const std::string& path, double freeMegabytes) {
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(path.size() + 2, '\0');
    const double contentMegabytes = ContentSize(buffer.data()) / 1048576.0;
    return contentMegabytes > freeMegabytes ? FitVerdict::DoesNotFit : FitVerdict::Fits;
}

}  // namespace quorva::tool
