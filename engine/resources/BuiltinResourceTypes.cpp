// Finding and decoding the engine's own resource types.

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/PngReader.h"
#include "engine/resources/PrefabReader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/VideoClip.h"
#include "engine/resources/WavReader.h"

#include <fstream>

namespace engine {

namespace {

constexpr std::string_view kPrefabExtension = ".prefab.json";

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// --- text ---

std::span<const std::string_view> ResourceType<TextAsset>::Extensions() {
    static constexpr std::array<std::string_view, 2> extensions = {".json", ".txt"};
    return extensions;
}

bool ResourceType<TextAsset>::Excludes(std::string_view fileName) {
    return EndsWith(fileName, kPrefabExtension);
}

std::shared_ptr<const TextAsset> ResourceType<TextAsset>::Decode(const ResourceFile& file, std::string& error) {
    std::string text;
    if (!ReadResourceBytes(file.file, text, error)) return nullptr;
    return std::make_shared<const TextAsset>(file.name, std::move(text));
}

// --- prefabs ---

std::span<const std::string_view> ResourceType<GameObject>::Extensions() {
    static constexpr std::array<std::string_view, 1> extensions = {kPrefabExtension};
    return extensions;
}

std::shared_ptr<const GameObject> ResourceType<GameObject>::Decode(const ResourceFile& file, std::string& error) {
    std::string text;
    if (!ReadResourceBytes(file.file, text, error)) return nullptr;
    return ReadPrefab(text, file.name, error, file.path);
}

// --- pictures ---

std::span<const std::string_view> ResourceType<Texture>::Extensions() {
    static constexpr std::array<std::string_view, 1> extensions = {".png"};
    return extensions;
}

std::shared_ptr<const Texture> ResourceType<Texture>::Decode(const ResourceFile& file, std::string& error) {
    std::string bytes;
    if (!ReadResourceBytes(file.file, bytes, error)) return nullptr;
    // The pixels are decoded on first use from the file read again: a run never holds both the
    // compressed pictures and their pixels.
    return ReadPng(bytes, file.name, error, [path = file.file](std::string& again) {
        std::string ignored;
        return ReadResourceBytes(path, again, ignored);
    });
}

std::span<const std::string_view> ResourceType<Sprite>::Extensions() {
    return ResourceType<Texture>::Extensions();
}

std::shared_ptr<const Sprite> ResourceType<Sprite>::Decode(const ResourceFile& file, std::string& error) {
    // The sprite shares the texture loaded for the same path (and its cache entry).
    auto texture = Resources::Load<Texture>(file.path);
    if (!texture) {
        error = "its picture did not load";
        return nullptr;
    }
    return std::make_shared<const Sprite>(file.name, std::move(texture));
}

// --- sounds ---

std::span<const std::string_view> ResourceType<AudioClip>::Extensions() {
    static constexpr std::array<std::string_view, 1> extensions = {".wav"};
    return extensions;
}

std::shared_ptr<const AudioClip> ResourceType<AudioClip>::Decode(const ResourceFile& file, std::string& error) {
    std::string bytes;
    if (!ReadResourceBytes(file.file, bytes, error)) return nullptr;
    // As with pictures: the samples are read again and decoded when first played aloud.
    return ReadWav(bytes, file.name, error, [path = file.file](std::string& again) {
        std::string ignored;
        return ReadResourceBytes(path, again, ignored);
    });
}

// --- videos ---

std::span<const std::string_view> ResourceType<VideoClip>::Extensions() {
    static constexpr std::array<std::string_view, 1> extensions = {".mp4"};
    return extensions;
}

std::shared_ptr<const VideoClip> ResourceType<VideoClip>::Decode(const ResourceFile& file, std::string& error) {
    // Only the container's signature is checked here ("ftyp" at offset 4); the platform decodes.
    std::ifstream in(file.file, std::ios::binary);
    char head[8] = {};
    if (!in.read(head, sizeof head) || std::string_view(head + 4, 4) != "ftyp") {
        error = "not an MP4 file";
        return nullptr;
    }
    return std::make_shared<const VideoClip>(file.name, file.file);
}

}  // namespace engine
