/*
 * Checks resource paths as plain text, without touching the disk. The first rule broken decides
 * the reason given.
 */
#include "engine/resources/ResourcePath.h"

namespace engine {

std::string_view TrimTrailingSlashes(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return path;
}

bool IsSafeResourcePath(std::string_view path, std::string& why, bool allowEmpty) {
    if (path.empty()) {
        if (allowEmpty) return true;
        why = "empty path";
        return false;
    }
    if (path.front() == '/') {
        why = "absolute path";
        return false;
    }
    for (char c : path) {
        if (c == '\\' || c == ':' || c == '\0') {
            why = "backslash, colon or NUL in path";
            return false;
        }
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second pass starts
    // at 2, equal to the size, and finds an empty segment. For "a/b" start goes 0, 2, 4 and the
    // loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) {
            why = "empty path segment";
            return false;
        }
        if (segment == "." || segment == "..") {
            why = "'.' or '..' in path";
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace engine
