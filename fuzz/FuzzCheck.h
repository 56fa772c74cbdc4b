#pragma once
// What the fuzz targets share: stopping on a broken promise (saying which, so that libFuzzer keeps
// the input), and a scratch folder of their own for targets that read files.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace facadia::fuzz {

[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

/// A new folder under the temporary directory, named after `what`.
inline std::filesystem::path ScratchFolder(const char* what) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("facadia-fuzz-") + what + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) Broken("no scratch folder");
    return pattern;
}

}  // namespace facadia::fuzz
