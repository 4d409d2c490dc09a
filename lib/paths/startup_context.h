/// \file
/// The library's process-wide start-up values.
#pragma once

namespace quorva {

constexpr int DATA_FOLDER_COUNT = 6;  ///< the data folders, type codes 11201 to 11206
constexpr int DATA_FOLDER_OVERRIDE_SIZE = 300;  ///< characters of an override with its terminator
constexpr int START_DIRECTORY_SIZE = 200;  ///< characters of the start directory with its terminator

/// The library's start-up values: the start directory and the data-folder overrides.
struct StartupContext {
    /// Names replacing the default names of the six data folders (type codes
    /// 11201 to 11206, in order); empty means the default name.
    char dataFolderOverrides[DATA_FOLDER_COUNT][DATA_FOLDER_OVERRIDE_SIZE];
    /// The working directory at start (at most 198 characters), else empty; in
    /// the platform's form, as GetWorkingDirectory gives it.
    char startDirectory[START_DIRECTORY_SIZE];
};

/// The one instance; filled by InitStartupContext.
StartupContext& TheStartupContext();

/// Clears the context and records the working directory. Always 0.
int InitStartupContext();

}  // namespace quorva
