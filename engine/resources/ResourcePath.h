#pragma once
// Resource paths: relative, '/'-separated names under a resource root, without extension
// ("Levels_0/0007", "Prefab/Blocks/blockBrick/blockBrick"). A path that could leave its root
// (absolute, "..", a drive or backslash) is refused before any file is touched.

#include <string>
#include <string_view>

namespace engine {

/// True when `path` names something inside a root; otherwise false and `why` says what is wrong.
/// `allowEmpty` accepts "" (the root itself, as a folder for load-all).
bool IsSafeResourcePath(std::string_view path, std::string& why, bool allowEmpty = false);

/// `path` without a trailing '/', so "Levels_0/" and "Levels_0" name the same folder.
std::string_view TrimTrailingSlashes(std::string_view path);

}  // namespace engine
