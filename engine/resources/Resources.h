#pragma once
// The resource loader: typed assets by path without extension, from an ordered list of roots.
//
// By default the roots are the committed content and the asset tool's output:
// `<executable's folder>/content/Resources` and `<executable's folder>/generated/Resources` when
// those exist (an installed or copied game), otherwise `<source tree>/content/Resources` and
// `<build tree>/generated/Resources` of the build that made the binary. `SetRoots` replaces them
// (the command line does). A path is looked up root by root, the first match wins. Each folder of
// a root is listed once, on first use, and looked up in memory from then on: files added to a root
// while the game runs are seen after the next `SetRoots` or `ClearCache`.
//
// A missing or bad asset is logged as an error and comes back as null; nothing throws. Loaded
// assets are cached by type and path, so loading the same path twice returns the same object.

#include "engine/log/Log.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/ResourceType.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// An asset with the name it was found under.
template <class T>
struct NamedAsset {
    std::string name;
    std::shared_ptr<const T> asset;
};

class Resources {
public:
    /// Replaces the roots (searched in this order) and empties the cache.
    static void SetRoots(std::vector<std::filesystem::path> roots);
    /// The roots in force (the defaults until `SetRoots` is called).
    static const std::vector<std::filesystem::path>& Roots();
    /// The content root and the generated root this binary finds by itself.
    static std::vector<std::filesystem::path> DefaultRoots();
    /// Forgets every cached asset (holders keep theirs) and every folder listing.
    static void ClearCache();

    /// The asset at `path` (no extension), or null with a logged error.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        using Type = ResourceType<T>;
        std::string why;
        if (!IsSafeResourcePath(path, why)) {
            Log::Error("Resources: refused {} path '{}': {}", Type::kKind, path, why);
            return nullptr;
        }
        const std::type_index key(typeid(T));
        if (auto cached = FromCache(key, path)) return std::static_pointer_cast<const T>(cached);
        const std::optional<ResourceFile> file = Locate(path, Type::Extensions());
        if (!file) {
            Log::Error("Resources: no {} at '{}'", Type::kKind, path);
            return nullptr;
        }
        std::string error;
        std::shared_ptr<const T> asset;
        try {
            asset = Type::Decode(*file, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!asset) {
            Log::Error("Resources: bad {} '{}' ({}): {}", Type::kKind, path, file->file.string(),
                       error.empty() ? "unreadable" : error);
            return nullptr;
        }
        ToCache(key, file->path, asset);
        return asset;
    }

    /// Every asset of type T directly in `folder`, across all roots, in name order; a name found
    /// in several roots is taken from the first. Assets that fail to load are logged and left out.
    template <class T>
    static std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<const T>> assets;
        for (auto& named : LoadAllNamed<T>(folder)) assets.push_back(std::move(named.asset));
        return assets;
    }

    /// As `LoadAll`, with each asset's name (its file name without extension: "0007").
    template <class T>
    static std::vector<NamedAsset<T>> LoadAllNamed(std::string_view folder) {
        std::vector<NamedAsset<T>> assets;
        folder = TrimTrailingSlashes(folder);
        for (std::string& name : Names<T>(folder)) {
            const std::string path = folder.empty() ? name : std::string(folder) + "/" + name;
            if (auto asset = Load<T>(path)) assets.push_back({std::move(name), std::move(asset)});
        }
        return assets;
    }

    /// The names of every asset of type T directly in `folder`, across all roots, in name order,
    /// without loading any (a file that turns out unreadable is found when it is loaded).
    template <class T>
    static std::vector<std::string> Names(std::string_view folder) {
        using Type = ResourceType<T>;
        std::string why;
        folder = TrimTrailingSlashes(folder);
        if (!IsSafeResourcePath(folder, why, true)) {
            Log::Error("Resources: refused {} folder '{}': {}", Type::kKind, folder, why);
            return {};
        }
        bool (*excludes)(std::string_view) = nullptr;
        if constexpr (requires { Type::Excludes(std::string_view()); }) excludes = &Type::Excludes;
        return NamesIn(folder, Type::Extensions(), excludes);
    }

    /// True when some root has a file for a T at `path` (nothing is loaded or logged).
    template <class T>
    static bool Exists(std::string_view path) {
        std::string why;
        return IsSafeResourcePath(path, why) && Locate(path, ResourceType<T>::Extensions()).has_value();
    }

    /// Whether a folder that may hold `path` is there but could not be listed just now (logged):
    /// the asset's absence then says nothing about whether it exists.
    static bool CouldNotLook(std::string_view path);

    /// The file a path resolves to for the given extensions (tried in order within each root).
    static std::optional<ResourceFile> Locate(std::string_view path, std::span<const std::string_view> extensions);

private:
    static std::shared_ptr<const void> FromCache(const std::type_index& type, std::string_view path);
    static void ToCache(const std::type_index& type, const std::string& path, std::shared_ptr<const void> asset);
    // Resource names (file names without extension) of matching files directly in `folder`, in
    // every root, sorted and without repeats.
    static std::vector<std::string> NamesIn(std::string_view folder, std::span<const std::string_view> extensions,
                                            bool (*excludes)(std::string_view));
};

}  // namespace engine
