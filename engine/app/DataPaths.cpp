/*
 * Derives the paths from a root that is looked up again on each call, so a change through SetRoot
 * or the environment shows in the next path asked for. PersistentFile also passes its name through
 * IsSafeFileName before joining it. The state kept between calls is the override in g_root and the
 * folder PersistentDataPath last created.
 */
#include "engine/app/DataPaths.h"

#include "engine/log/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kFolderName = "facadia";
constexpr const char* kPrefsFileName = "prefs.db";
constexpr const char* kLogFolderName = "logs";
constexpr const char* kPersistentFolderName = "data";
constexpr std::size_t kMaxFileName = 255;  // NAME_MAX on the file systems the game runs on

std::filesystem::path g_root;

std::filesystem::path EnvPath(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so Root moves on to its next choice.
    if (value == nullptr || *value == '\0') return {};
    return std::filesystem::path(value);
}

std::filesystem::path HomeDirectory() {
    std::filesystem::path home = EnvPath("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return std::filesystem::path(pw->pw_dir);
    return {};
}

}  // namespace

void DataPaths::SetRoot(const std::filesystem::path& root) { g_root = root; }

std::filesystem::path DataPaths::Root() {
    if (!g_root.empty()) return g_root;
    // Taken as given, even when relative, unlike XDG_DATA_HOME below.
    if (auto dir = EnvPath("FACADIA_DATA_DIR"); !dir.empty()) return dir;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    if (auto xdg = EnvPath("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) return xdg / kFolderName;
    if (auto home = HomeDirectory(); !home.empty()) return home / ".local" / "share" / kFolderName;
    // With no home folder to be found, the root depends on the directory the process runs in.
    return std::filesystem::current_path() / (std::string(kFolderName) + "-data");
}

std::filesystem::path DataPaths::PrefsFile() { return Root() / kPrefsFileName; }

std::filesystem::path DataPaths::LogDirectory() { return Root() / kLogFolderName; }

std::filesystem::path DataPaths::PersistentDataPath() {
    // Callers test for and write files in it straight away, as on a phone where it always exists.
    static std::filesystem::path made;
    std::filesystem::path dir = Root() / kPersistentFolderName;
    // Repeated calls skip the file system until the root changes. A failure is not remembered, so
    // the next call tries again; the path is returned either way.
    if (dir != made) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec)
            Log::Error("DataPaths: cannot create '{}': {}", dir.string(), ec.message());
        else
            made = dir;
    }
    return dir;
}

bool DataPaths::EnsureDirectories() {
    bool ok = true;
    // PersistentDataPath logs a failure but does not return it, so its folder goes through the
    // loop too. Creating a folder that exists is no error, and one failure does not stop the
    // others from being tried.
    for (const auto& dir : {Root(), LogDirectory(), PersistentDataPath()}) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            Log::Error("DataPaths: cannot create '{}': {}", dir.string(), ec.message());
            ok = false;
        }
    }
    return ok;
}

bool DataPaths::IsSafeFileName(std::string_view name) {
    // The size counts bytes, not letters: 128 two-byte UTF-8 letters make 256 and are refused.
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxFileName) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataPaths::PersistentFile(std::string_view name) {
    if (!IsSafeFileName(name)) {
        Log::Error("DataPaths: '{}' is not a file name that can be kept in the persistent data directory",
                   name);
        return std::nullopt;
    }
    // Joining an absolute name would replace the folder altogether; the check above has already
    // refused any name with a slash.
    return PersistentDataPath() / std::string(name);
}

}  // namespace engine
