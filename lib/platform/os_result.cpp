#include "quorva/platform/os_result.h"

#include <ostream>

namespace quorva::platform {

namespace {

const char* NameOf(OsCode code) {
    switch (code) {
    case OsCode::OK: return "OS_OK";
    case OsCode::GONE: return "OS_GONE";
    case OsCode::REFUSED: return "OS_REFUSED";
    case OsCode::EXISTS: return "OS_EXISTS";
    case OsCode::NOT_EMPTY: return "OS_NOT_EMPTY";
    case OsCode::NO_SPACE: return "OS_NO_SPACE";
    case OsCode::IO_ERROR: return "OS_IO_ERROR";
    case OsCode::IS_LINK: return "OS_IS_LINK";
    case OsCode::WRONG_KIND: return "OS_WRONG_KIND";
    case OsCode::FAILED: return "OS_FAILED";
    case OsCode::UNSUPPORTED: return "OS_UNSUPPORTED";
    case OsCode::LOOP: return "OS_LOOP";
    case OsCode::CROSS_DEVICE: return "OS_CROSS_DEVICE";
    }
    return "OS_?";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, OsCode code) {
    const char* name = NameOf(code);
    if (name[3] == '?') return out << "OS_" << static_cast<int>(code);
    return out << name;
}

std::ostream& operator<<(std::ostream& out, const OsResult& result) {
    out << result.code;
    if (result.native.code != 0) out << " (native " << result.native.code << ")";
    return out;
}

}  // namespace quorva::platform
