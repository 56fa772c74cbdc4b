#include "engine/resources/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <system_error>
#include <unordered_set>

#ifndef FACADIA_CONTENT_ROOT
#define FACADIA_CONTENT_ROOT "content/Resources"
#endif
#ifndef FACADIA_GENERATED_ROOT
#define FACADIA_GENERATED_ROOT "generated/Resources"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// The regular files directly in one folder of a root (empty when the folder is missing).
struct Listing {
    std::vector<std::string> names;  // in the order the folder gives them
    std::unordered_set<std::string> files;
    bool unreadable = false;  // the folder is there but could not be listed just now
};

// The cache key pairs type with path, so one path can hold both a Texture and a Sprite. `rootsSet`
// tells an empty list of roots given on purpose from roots not chosen yet.
struct State {
    bool rootsSet = false;
    std::vector<fs::path> roots;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>, std::less<>> cache;
    // Folders are listed once, on first use, so that finding a file among several roots and
    // extensions costs no file-system call; the roots are the game's own content, which does not
    // change under a running game (SetRoots and ClearCache list again).
    std::map<std::string, Listing, std::less<>> listings;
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

const Listing& ListingOf(const fs::path& dir) {
    auto& listings = GetState().listings;
    const std::string key = dir.string();
    if (auto found = listings.find(key); found != listings.end()) return found->second;
    Listing listing;
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (!ec) {
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            std::error_code typeEc;
            // The folder's own entry type answers this without a stat, except for links.
            if (!it->is_regular_file(typeEc)) continue;
            std::string name = it->path().filename().string();
            if (listing.files.insert(name).second) listing.names.push_back(std::move(name));
        }
    }
    // A folder present in only some roots is normal; one that is there but cannot be listed
    // (descriptors exhausted, an I/O error) says nothing about what it holds, and is listed again
    // the next time it is asked for.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        Log::Error("Resources: {} cannot be listed just now: {}", dir.string(), ec.message());
        static Listing unreadable;
        unreadable = Listing{};
        unreadable.unreadable = true;
        return unreadable;
    }
    return listings.emplace(key, std::move(listing)).first->second;
}

}  // namespace

// `out` is assigned only after the whole file has been read, so a failure leaves it as it was. An
// empty file succeeds with an empty string.
bool ReadResourceBytes(const fs::path& file, std::string& out, std::string& error, std::uintmax_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot open the file: {}", std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The message is built before close, which may overwrite errno.
        error = fmt::format("cannot read the file size: {}", std::strerror(errno));
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        error = fmt::format("file of {} bytes is larger than the {} allowed", size, maxBytes);
        ::close(fd);
        return false;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so it goes on from `done`. A signal
    // interruption is retried; end of file or another error leaves the loop and shows up as a
    // short count below.
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (done != bytes.size()) {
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
    // Each root is picked on its own, so one may lie beside the executable while the other is the
    // built-in path. If the link to the executable cannot be read, exeDir stays empty and both use
    // the built-in paths.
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
    s.listings.clear();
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
    GetState().listings.clear();
}

bool Resources::CouldNotLook(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
    for (const fs::path& root : Roots())
        if (ListingOf(folder.empty() ? root : root / folder).unreadable) return true;
    return false;
}

// Roots are the outer loop, so a later extension in an earlier root beats an earlier extension in
// a later root. "Levels_0/0007" splits into folder "Levels_0" and name "0007", then tries
// "0007.json" and so on.
std::optional<ResourceFile> Resources::Locate(std::string_view path, std::span<const std::string_view> extensions) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    const std::string folder(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
    std::string fileName;
    for (const fs::path& root : Roots()) {
        const Listing& listing = ListingOf(folder.empty() ? root : root / folder);
        for (std::string_view ext : extensions) {
            fileName.assign(name);
            fileName += ext;
            if (listing.files.count(fileName) != 0)
                return ResourceFile{std::string(path), std::string(name), root / (std::string(path) + std::string(ext))};
        }
    }
    return std::nullopt;
}

// The stored pointer has lost its type, so the caller must cast it back to the very type used as
// the key, as Load does.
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
    // The set removes names repeated across roots and sorts them as text, so "10" comes before
    // "9". Which root supplies a name is settled later, when Load locates it.
    std::set<std::string> names;
    for (const fs::path& root : Roots()) {
        const Listing& listing = ListingOf(folder.empty() ? root : root / std::string(folder));
        for (const std::string& fileName : listing.names) {
            if (excludes && excludes(fileName)) continue;
            for (std::string_view ext : extensions) {
                // The size test skips a file whose whole name is the extension, which would give
                // an empty resource name.
                if (EndsWith(fileName, ext) && fileName.size() > ext.size()) {
                    names.insert(fileName.substr(0, fileName.size() - ext.size()));
                    break;
                }
            }
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace engine
