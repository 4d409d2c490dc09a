// POSIX backend: generic UNIX code, and Linux's /proc/self/mountinfo, where
// the mount table names each file system's type.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "quorva/platform/backend.h"

namespace quorva::platform::backend {

namespace {

// The kernel's views of itself, and automount points.
constexpr const char* PSEUDO_TYPES[] = {
    "proc",    "sysfs",      "devtmpfs",    "devpts",    "cgroup",     "cgroup2",  "debugfs",
    "tracefs", "securityfs", "bpf",         "pstore",    "configfs",   "efivarfs", "fusectl",
    "mqueue",  "nsfs",       "binfmt_misc", "selinuxfs", "rpc_pipefs", "autofs",
};

bool IsPseudoType(const std::string& type) {
    for (const char* pseudo : PSEUDO_TYPES) {
        if (type == pseudo) return true;
    }
    return false;
}

// The table writes a blank, a tab, a line feed and a backslash in a path
// as \040, \011, \012 and \134.
std::string Unescaped(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            text.push_back(
                static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            text.push_back(field[i]);
        }
    }
    return text;
}

// Fields of one line: 5 is the mount point; the type follows the lone "-"
// after the optional fields.
bool MountPointAndType(const std::string& line, std::string* point, std::string* type) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = line.find(' ', at);
        const size_t stop = end == std::string::npos ? line.size() : end;
        fields.push_back(line.substr(at, stop - at));
        at = stop + 1;
    }
    if (fields.size() < 7) return false;
    for (size_t i = 6; i + 1 < fields.size(); ++i) {
        if (fields[i] == "-") {
            *point = Unescaped(fields[4]);
            *type = fields[i + 1];
            return true;
        }
    }
    return false;
}

// Where an open directory lies, as the mount table names places.
bool PlaceOf(DirectoryHandle directory, std::string* place) {
    char link[64];
    (void)std::snprintf(link, sizeof(link), "/proc/self/fd/%d", static_cast<int>(directory));
    std::string target(4096, '\0');
    const ssize_t length = readlink(link, &target[0], target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size() || target[0] != '/') return false;
    target.resize(static_cast<size_t>(length));
    *place = target;
    return true;
}

}  // namespace

OsResult PseudoMountsBelow(DirectoryHandle directory, PseudoMounts* found) {
    found->clear();
    std::string place;
    if (!PlaceOf(directory, &place)) return OsCode::UNSUPPORTED;
    std::FILE* table = std::fopen("/proc/self/mountinfo", "re");
    if (table == nullptr) return OsCode::UNSUPPORTED;
    // A later mount at the same place covers the one before it.
    std::map<std::string, std::string> typeAt;
    std::string line;
    char piece[1024];
    while (std::fgets(piece, sizeof(piece), table) != nullptr) {
        line += piece;
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        std::string point;
        std::string type;
        if (MountPointAndType(line, &point, &type)) typeAt[point] = type;
        line.clear();
    }
    (void)std::fclose(table);
    const std::string prefix = place == "/" ? "/" : place + "/";
    for (const auto& [point, type] : typeAt) {
        if (point.size() <= prefix.size() || point.compare(0, prefix.size(), prefix) != 0) continue;
        if (IsPseudoType(type)) found->push_back(PseudoMount{point.substr(prefix.size()), type});
    }
    return OsCode::OK;
}

}  // namespace quorva::platform::backend
