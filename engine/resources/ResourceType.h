#pragma once
// How each kind of resource is found and decoded. `Resources::Load<T>` works for every T with a
// `ResourceType<T>` specialisation:
//
//     template <> struct ResourceType<MyAsset> {
//         static constexpr std::string_view kKind = "my asset";
//         static std::span<const std::string_view> Extensions();   // tried in order, with the dot
//         static bool Excludes(std::string_view fileName);          // optional: files it skips
//         static std::shared_ptr<const MyAsset> Decode(const ResourceFile& file, std::string& error);
//     };
//
// Built in: TextAsset (.json, .txt), prefab templates as GameObject (.prefab.json), Texture and
// Sprite (.png), AudioClip (.wav), VideoClip (.mp4), and any struct described for the JSON
// utility (.json, read into a new object).

#include "engine/json/JsonUtility.h"

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class AudioClip;
class GameObject;
class Sprite;
class TextAsset;
class Texture;
class VideoClip;

/// One file found for a resource path.
struct ResourceFile {
    std::string path;             ///< the resource path it was asked for, without extension
    std::string name;             ///< the last segment of the path
    std::filesystem::path file;   ///< where it is on disk
};

/// Reads a whole file of at most `maxBytes`; false and `error` when it cannot.
bool ReadResourceBytes(const std::filesystem::path& file, std::string& out, std::string& error,
                       std::uintmax_t maxBytes = 64u << 20);

template <class T>
struct ResourceType;

template <>
struct ResourceType<TextAsset> {
    static constexpr std::string_view kKind = "text asset";
    static std::span<const std::string_view> Extensions();
    static bool Excludes(std::string_view fileName);
    static std::shared_ptr<const TextAsset> Decode(const ResourceFile& file, std::string& error);
};

template <>
struct ResourceType<GameObject> {
    static constexpr std::string_view kKind = "prefab";
    static std::span<const std::string_view> Extensions();
    static std::shared_ptr<const GameObject> Decode(const ResourceFile& file, std::string& error);
};

template <>
struct ResourceType<Texture> {
    static constexpr std::string_view kKind = "texture";
    static std::span<const std::string_view> Extensions();
    static std::shared_ptr<const Texture> Decode(const ResourceFile& file, std::string& error);
};

template <>
struct ResourceType<Sprite> {
    static constexpr std::string_view kKind = "sprite";
    static std::span<const std::string_view> Extensions();
    static std::shared_ptr<const Sprite> Decode(const ResourceFile& file, std::string& error);
};

template <>
struct ResourceType<AudioClip> {
    static constexpr std::string_view kKind = "audio clip";
    static std::span<const std::string_view> Extensions();
    static std::shared_ptr<const AudioClip> Decode(const ResourceFile& file, std::string& error);
};

template <>
struct ResourceType<VideoClip> {
    static constexpr std::string_view kKind = "video clip";
    static std::span<const std::string_view> Extensions();
    static std::shared_ptr<const VideoClip> Decode(const ResourceFile& file, std::string& error);
};

/// A described struct as a JSON data asset (levels, configurations): a new object with the
/// document's fields.
template <JsonDescribed T>
struct ResourceType<T> {
    static constexpr std::string_view kKind = "data asset";
    static std::span<const std::string_view> Extensions() {
        static constexpr std::array<std::string_view, 1> extensions = {".json"};
        return extensions;
    }
    static bool Excludes(std::string_view fileName) { return ResourceType<TextAsset>::Excludes(fileName); }
    static std::shared_ptr<const T> Decode(const ResourceFile& file, std::string& error) {
        std::string text;
        if (!ReadResourceBytes(file.file, text, error)) return nullptr;
        auto value = std::make_shared<T>();
        Json tree;
        if (JsonResult parsed = ParseJson(text, tree); !parsed) {
            error = parsed.error;
            return nullptr;
        }
        JsonReadPath path;
        try {
            json_detail::Read(tree, *value, path);
        } catch (const JsonFieldError& e) {
            error = e.what();
            return nullptr;
        }
        return value;
    }
};

}  // namespace engine
