#include "engine/resources/PngReader.h"

#include "engine/log/Log.h"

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
namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Walks the chunks without inflating anything: a file cut short or with a chunk running past its
// end is refused at load, as a full decode would refuse it.
bool ChunksAreWhole(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 8;  // the signature, checked by stb_image's header read
    bool sawData = false;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = BigEndian32(data + at);
        const std::string_view type(bytes.data() + at + 4, 4);
        if (length > bytes.size() - at - 12) break;
        if (type == "IDAT") sawData = true;
        if (type == "IEND") {
            if (sawData) return true;
            error = "not a readable PNG (no image data)";
            return false;
        }
        at += 12 + length;
    }
    error = "not a readable PNG (the file is cut short)";
    return false;
}

}  // namespace

std::shared_ptr<Texture> ReadPng(std::string_view bytes, std::string name, std::string& error, PngReread reread) {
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
    if (!ChunksAreWhole(bytes, error)) return nullptr;
    // Without a way to read the file again, the compressed bytes are kept until the pixels are
    // first asked for; they are a fraction of the pixels.
    std::shared_ptr<const std::string> kept;
    if (!reread) kept = std::make_shared<const std::string>(bytes);
    auto texture = std::make_shared<Texture>(name, 0, 0);
    texture->SetPixelsOnFirstUse(w, h, [kept, reread = std::move(reread), name, w, h] {
        std::vector<std::uint8_t> rgba;
        std::string again;
        if (!kept && !reread(again)) {
            Log::Error("picture '{}' could not be read again for its pixels; it is drawn transparent", name);
            return rgba;
        }
        const std::string& file = kept ? *kept : again;
        int dw = 0, dh = 0, dc = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                                static_cast<int>(file.size()), &dw, &dh, &dc, 4);
        if (!pixels || dw != w || dh != h) {
            // The header and chunks were sound but the image data is not: the picture stays
            // transparent at its size rather than taking the game down mid-frame.
            Log::Error("picture '{}' could not be decoded ({}); it is drawn transparent", name,
                       pixels ? "its size changed" : stbi_failure_reason());
            if (pixels) stbi_image_free(pixels);
            return rgba;
        }
        rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        stbi_image_free(pixels);
        return rgba;
    });
    return texture;
}

}  // namespace engine
