#pragma once
// Where the game keeps what it writes: one data root per user, holding the preference store and
// the logs, with the persistent data directory (downloaded files) as a separate folder under it.
//
// The root is, first match wins: the folder given to SetRoot (the command line), the environment
// variable FACADIA_DATA_DIR (tests), $XDG_DATA_HOME/facadia, ~/.local/share/facadia.
//
// Downloaded files are named by the outside world. They go through PersistentFile, which only
// ever answers with a path directly inside the persistent data directory, so no name can reach
// the store or the logs beside it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataPaths {
public:
    /// Uses `root` as the data root from now on; an empty path goes back to the default search.
    static void SetRoot(const std::filesystem::path& root);
    /// The data root (not created here).
    static std::filesystem::path Root();
    /// The preference store's file, directly in the root.
    static std::filesystem::path PrefsFile();
    /// The folder for log files.
    static std::filesystem::path LogDirectory();
    /// The persistent data directory, where downloaded files are kept; created if missing.
    static std::filesystem::path PersistentDataPath();

    /// Creates the root, the log folder and the persistent data directory; false (logged) on failure.
    static bool EnsureDirectories();

    /// The path of the file `name` directly inside the persistent data directory, or nothing (logged)
    /// when `name` is empty, ".", "..", holds a path separator or a control character (NUL
    /// included), or is longer than a file name may be.
    static std::optional<std::filesystem::path> PersistentFile(std::string_view name);
    /// Whether `name` can be a file directly inside a folder (see PersistentFile).
    static bool IsSafeFileName(std::string_view name);
};

}  // namespace engine
