#include "engine/resources/PngReader.h"

#include <fmt/format.h>

#include <climits>
#include <cstring>

// stb_image compiled here, for PNG only, with private symbols so that another part of the
// program may carry its own copy.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::shared_ptr<Texture> ReadPng(std::string_view bytes, std::string name, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "file too large";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        error = fmt::format("not a readable PNG ({})", stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxTextureSide || h > kMaxTextureSide) {
        error = fmt::format("picture of {} x {} pixels is outside the 1..{} allowed", w, h, kMaxTextureSide);
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        error = fmt::format("not a readable PNG ({})", stbi_failure_reason());
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::memcpy(rgba.data(), pixels, rgba.size());
    stbi_image_free(pixels);
    auto texture = std::make_shared<Texture>(std::move(name), 0, 0);
    texture->SetPixels(w, h, std::move(rgba));
    return texture;
}

}  // namespace engine
