// Feeds arbitrary bytes as a cross-promotion video's URL to the cache's URL-to-name mapping. Beyond
// not crashing, it checks that a URL either maps to nothing or to a plain file directly inside the
// persistent data folder, named by the URL's last segment, which the cache then finds as cached.

#include "FuzzCheck.h"

#include "engine/app/DataPaths.h"
#include "engine/log/Log.h"
#include "game/services/VextVideoCache.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using facadia::fuzz::Broken;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    engine::DataPaths::SetRoot(facadia::fuzz::ScratchFolder("videos"));
    std::filesystem::create_directories(engine::DataPaths::PersistentDataPath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(bytes), size);
    const auto path = VextVideoCache::UrlToFilename(url);
    if (!path) return 0;
    const std::filesystem::path folder = engine::DataPaths::PersistentDataPath();
    if (path->parent_path() != folder) Broken("a video's file is outside the data folder");
    const std::string name = path->filename().string();
    const std::size_t slash = url.rfind('/');
    if (name != (slash == std::string::npos ? url : url.substr(slash + 1))) Broken("the name is not the last segment");
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        Broken("the name is not a plain file name");
    std::ofstream(*path) << "v";
    const auto found = VextVideoCache::GetFileFromCache(url);
    std::error_code ec;
    const bool isFile = std::filesystem::is_regular_file(*path, ec);
    std::filesystem::remove(*path, ec);
    if (!isFile || !found || *found != path->string()) Broken("a video written under its name is not found");
    return 0;
}
