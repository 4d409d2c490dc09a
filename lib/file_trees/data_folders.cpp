#include "quorva/file_trees/data_folders.h"

#include <cstring>
#include <string>

#include "quorva/paths/startup_context.h"
#include "quorva/platform/path_style.h"
#include "quorva/platform/system_calls.h"
#include "quorva/basics/bounded_text.h"

namespace quorva {
namespace {

const char* const DEFAULT_FOLDER_NAMES[DATA_FOLDER_COUNT] = {"daten", "ini", "msk", "drf", "exp", "tmp"};

// The override slot of a type code, -1 for a code without a folder.
int SlotOf(unsigned typeCode) {
    if (typeCode < FOLDER_DATEN || typeCode > FOLDER_TMP) return -1;
    return static_cast<int>(typeCode - FOLDER_DATEN);
}

// The text of a fixed field of the start-up context, read no further than
// the field's end.
std::string FieldText(const char* field, size_t fieldSize) {
    size_t length = 0;
    while (length < fieldSize && field[length] != '\0') ++length;
    return std::string(field, length);
}

using platform::IsSeparator;

bool IsAbsoluteFolder(const std::string& folder) {
    return folder.size() > 2 && (IsSeparator(folder[0]) || folder[1] == ':');
}

}  // namespace

const char* DataFolderName(unsigned typeCode) {
    static char result[DATA_PATH_SIZE];
    result[0] = '\0';
    const int slot = SlotOf(typeCode);
    if (slot < 0) return result;
    const std::string override = FieldText(TheStartupContext().dataFolderOverrides[slot], DATA_FOLDER_OVERRIDE_SIZE);
    BoundedText(result, sizeof(result)).Append(override.empty() ? DEFAULT_FOLDER_NAMES[slot] : override.c_str());
    return result;
}

const char* DataFilePath(const char* fileName, unsigned typeCode) {
    static char result[DATA_PATH_SIZE];
    const std::string folder = DataFolderName(typeCode);
    BoundedText path(result, sizeof(result));
    if (folder.empty()) {
        if (!path.Append(fileName)) result[0] = '\0';
        return result;
    }

    std::string folderPath;
    const std::string start = FieldText(TheStartupContext().startDirectory, START_DIRECTORY_SIZE);
    if (!IsAbsoluteFolder(folder)) {
        // Without a start directory (too long to hold, or a name the code
        // page cannot spell) there is no place for a relative folder:
        // joined to the empty text it would land in the root of the drive,
        // and left relative wherever the working directory stands by now.
        if (start.empty()) {
            result[0] = '\0';
            return result;
        }
        folderPath = start;
        if (!IsSeparator(start.back())) folderPath += '\\';
    }
    folderPath += folder;
    // The folder is made where the path points, wherever the working
    // directory stands now, as CreateDirectoryChain makes it; its own
    // answer tells a link that someone else planted on the way, which
    // would make the path name a file of their choosing: no path then.
    if (platform::Os().makeDirectoryChain(folderPath.c_str()) == platform::OS_IS_LINK) {
        result[0] = '\0';
        return result;
    }

    if (!path.Append(folderPath.c_str()) || !path.Append('\\') || !path.Append(fileName)) result[0] = '\0';
    return result;
}

}  // namespace quorva
