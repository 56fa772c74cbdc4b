#pragma once
// The few file operations the game asks of the platform: whether a file exists, the free space
// where a file would go, and writing a whole file. A whole-file write goes to a temporary sibling first and is renamed over the target,
// so a crash or a full disk never leaves a half-written file under the final name.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

class Files {
public:
    /// Whether a regular file exists at `path`.
    static bool Exists(const std::filesystem::path& path);
    /// The bytes an unprivileged program may still write on the file system holding `folder`, or
    /// nothing when it cannot be asked.
    static std::optional<std::uint64_t> FreeBytes(const std::filesystem::path& folder);
    /// Creates or replaces the file at `path` with `bytes`, durably; false (logged) on failure,
    /// and then any earlier file there is left as it was.
    static bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    /// The same for text.
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
};

}  // namespace engine
