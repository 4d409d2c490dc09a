/// \file
/// The data folders: a folder for each of six kinds of data file, named by a
/// type code. By default a folder of a fixed name below the start directory;
/// a non-empty override in the start-up context names another folder instead
/// and takes effect at the next call (nothing is cached).
#pragma once

namespace quorva {

constexpr unsigned FOLDER_DATEN = 11201;  ///< "daten", override slot 0
constexpr unsigned FOLDER_INI = 11202;  ///< "ini", override slot 1
constexpr unsigned FOLDER_MSK = 11203;  ///< "msk", override slot 2
constexpr unsigned FOLDER_DRF = 11204;  ///< "drf", override slot 3
constexpr unsigned FOLDER_EXP = 11205;  ///< "exp", override slot 4
constexpr unsigned FOLDER_TMP = 11206;  ///< "tmp", override slot 5

/// Size of the buffers DataFolderName and DataFilePath return.
constexpr int DATA_PATH_SIZE = 500;

/// The type's override when it is not empty, else its default name; the empty
/// text for any other code. Static buffer of DATA_PATH_SIZE characters, kept
/// until the next DataFolderName. An override without a terminator in its
/// slot is read up to the slot's end.
const char* DataFolderName(unsigned typeCode);

/// The path of fileName in the type's data folder; fileName unchanged for a
/// code without a folder. A folder text is absolute when it has more than two
/// characters and begins with a backslash or slash or has a colon second
/// (C:x counts, D: does not); the path is then the folder, a backslash and
/// fileName. A relative folder stands below the start directory (joined by one
/// backslash; none is added after a start directory that ends in one, as a
/// drive root does); with an empty start directory (too long for its field,
/// or a name the code page cannot spell) a relative folder has no place: the
/// empty text, and nothing is made.
/// Each call makes sure the folder named in the path exists, with its missing
/// parents, as CreateDirectoryChain (trees/directory_chain.h) makes them: one
/// name at a time below the one before, never through a link that someone
/// else planted on the way (POSIX: a link whose owner is neither the caller
/// nor the owner of the folder holding it). Such a link gives the empty text,
/// since the path would name a file of the link maker's choosing. Another
/// folder that cannot be made does not stop the call, the caller's open fails
/// later. A path that would not fit into DATA_PATH_SIZE - 1
/// characters gives the empty text: a cut path could name another file.
/// The path is in the library's form (joined by backslashes on every
/// platform); platform::PlatformPathForm gives the platform's. Static buffer
/// of DATA_PATH_SIZE characters, kept until the next DataFilePath.
const char* DataFilePath(const char* fileName, unsigned typeCode);

}  // namespace quorva
