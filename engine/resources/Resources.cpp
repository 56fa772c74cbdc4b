#include "engine/resources/Resources.h"

#include <fstream>
#include <map>
#include <set>
#include <system_error>

#ifndef FACADIA_CONTENT_ROOT
#define FACADIA_CONTENT_ROOT "content/Resources"
#endif
#ifndef FACADIA_GENERATED_ROOT
#define FACADIA_GENERATED_ROOT "generated/Resources"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
    bool rootsSet = false;
    std::vector<fs::path> roots;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>, std::less<>> cache;
};

State& GetState() {
    static State state;
    return state;
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool ReadResourceBytes(const fs::path& file, std::string& out, std::string& error, std::uintmax_t maxBytes) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        error = "cannot read the file size: " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = fmt::format("file of {} bytes is larger than the {} allowed", size, maxBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        error = "the file ended early";
        return false;
    }
    out = std::move(bytes);
    return true;
}

std::vector<fs::path> Resources::DefaultRoots() {
    // Beside the executable when the game is installed or copied with its data; otherwise the
    // trees this binary was built from.
    fs::path exeDir;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) exeDir = exe.parent_path();
    const auto pick = [&](const char* besideBinary, const char* built) {
        if (!exeDir.empty() && IsDirectory(exeDir / besideBinary)) return exeDir / besideBinary;
        return fs::path(built);
    };
    return {pick("content/Resources", FACADIA_CONTENT_ROOT), pick("generated/Resources", FACADIA_GENERATED_ROOT)};
}

void Resources::SetRoots(std::vector<fs::path> roots) {
    State& s = GetState();
    s.roots = std::move(roots);
    s.rootsSet = true;
    s.cache.clear();
    for (const auto& root : s.roots)
        if (!IsDirectory(root)) Log::Warning("Resources: root {} is not a folder", root.string());
}

const std::vector<fs::path>& Resources::Roots() {
    State& s = GetState();
    if (!s.rootsSet) {
        s.roots = DefaultRoots();
        s.rootsSet = true;
    }
    return s.roots;
}

void Resources::ClearCache() {
    GetState().cache.clear();
}

std::optional<ResourceFile> Resources::Locate(std::string_view path, std::span<const std::string_view> extensions) {
    const std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    for (const fs::path& root : Roots()) {
        for (std::string_view ext : extensions) {
            fs::path file = root / (std::string(path) + std::string(ext));
            std::error_code ec;
            if (fs::is_regular_file(file, ec)) return ResourceFile{std::string(path), std::string(name), std::move(file)};
        }
    }
    return std::nullopt;
}

std::shared_ptr<const void> Resources::FromCache(const std::type_index& type, std::string_view path) {
    auto& cache = GetState().cache;
    auto it = cache.find(std::make_pair(type, std::string(path)));
    return it == cache.end() ? nullptr : it->second;
}

void Resources::ToCache(const std::type_index& type, const std::string& path, std::shared_ptr<const void> asset) {
    GetState().cache[std::make_pair(type, path)] = std::move(asset);
}

std::vector<std::string> Resources::NamesIn(std::string_view folder, std::span<const std::string_view> extensions,
                                            bool (*excludes)(std::string_view)) {
    std::set<std::string> names;
    for (const fs::path& root : Roots()) {
        const fs::path dir = folder.empty() ? root : root / std::string(folder);
        std::error_code ec;
        fs::directory_iterator it(dir, ec), end;
        if (ec) continue;  // a folder present in only some roots is normal
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            std::error_code typeEc;
            if (!it->is_regular_file(typeEc)) continue;
            const std::string fileName = it->path().filename().string();
            if (excludes && excludes(fileName)) continue;
            for (std::string_view ext : extensions) {
                if (EndsWith(fileName, ext) && fileName.size() > ext.size()) {
                    names.insert(fileName.substr(0, fileName.size() - ext.size()));
                    break;
                }
            }
        }
        if (ec) Log::Warning("Resources: listing {} stopped early: {}", dir.string(), ec.message());
    }
    return {names.begin(), names.end()};
}

}  // namespace engine
