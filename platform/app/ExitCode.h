#pragma once
// What `facadia` tells the shell that started it. Each failure has its own code, so a script or
// CI job can tell a failed check from a typo on the command line.

namespace facadia::app {

enum class ExitCode : int {
    Ok = 0,            ///< the run ended normally (quit, end of script, autoplay done)
    ScriptFailed = 1,  ///< a script assertion failed, or the script named an unknown action or widget
    BadOptions = 2,    ///< the command line (or a file it names) could not be used
    DataDirInUse = 3,  ///< another running game holds the data directory
    Aborted = 4,       ///< the game stopped on an error it logged
};

/// The number the process exits with.
constexpr int ToInt(ExitCode code) { return static_cast<int>(code); }

/// The table printed at the end of --help.
inline constexpr const char* kExitCodeHelp =
    "Exit codes:\n"
    "  0  normal end (quit, end of the script, autoplay done)\n"
    "  1  a script assertion failed, or the script named an unknown action or widget\n"
    "  2  bad options (or a script file that cannot be read)\n"
    "  3  another running game holds the data directory\n"
    "  4  the game stopped on an error it logged (the last lines say why)\n";

}  // namespace facadia::app
