/// \file
/// What a program learns of how it was started and where it runs: its
/// arguments as the user typed them, whether a person could answer a key
/// wait, and whether the system shows it another folder than the one named.
#pragma once

#include <string>
#include <vector>

namespace quorva::platform {

/// The program's arguments, its name first, as texts of the process code
/// page. exact[i] is false when argument i held a character the code page has
/// no byte for: its text then carries a stand-in there (never a look-alike
/// letter), so it must not be used as a path.
struct ProgramArguments {
    std::vector<std::string> texts;  ///< the arguments, the program's name first
    std::vector<bool> exact;  ///< per argument: its text is exact
};

/// What decides whether a person could answer a key wait.
struct KeyWaitAudience {
    /// The desktop the process runs on is one a person sees: false for a
    /// scheduled task or a service, whose console nobody sees. True when it
    /// cannot be told.
    bool desktopVisible = true;
    /// The program was started with its window hidden.
    bool startedHidden = false;
    /// The console has a window: false for a console made without one (a
    /// start with CREATE_NO_WINDOW) and for a program without a console.
    bool consoleHasWindow = true;
    /// The console's own window is hidden, as for a batch file started
    /// hidden that calls the program. A pseudo console's stand-in window is
    /// never visible while a person types into its terminal: not hidden.
    bool consoleWindowHidden = false;
};

/// A 32-bit program on 64-bit Windows is shown another folder under the
/// system folder's name (file-system redirection). nativeSystemDirectory is
/// the name under which such a program reaches the real one.
struct FolderRedirection {
    bool active = false;  ///< redirection applies to this program
    std::string systemDirectory;  ///< e.g. C:\\Windows\\System32
    std::string nativeSystemDirectory;  ///< e.g. C:\\Windows\\Sysnative
};

}  // namespace quorva::platform
