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

/// A new folder under the temporary directory, named after `what`, removed when the run ends
/// normally (a crash leaves it for a look).
inline std::filesystem::path ScratchFolder(const char* what) {
    static std::filesystem::path folder;
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("facadia-fuzz-") + what + "-XXXXXX")).string();
    if (!folder.empty() || mkdtemp(pattern.data()) == nullptr) Broken("no scratch folder");
    folder = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    return folder;
}

}  // namespace facadia::fuzz
