// Feeds arbitrary bytes to the PNG reader that loads every picture of the game. Beyond not
// crashing, it checks that a picture taken has a size within the limit and exactly its size's
// worth of pixels once they are decoded.

#include "FuzzCheck.h"

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/PngReader.h"

#include <cstdint>
#include <string>

using facadia::fuzz::Broken;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    const auto texture = engine::ReadPng(data, "fuzz", error);
    if (!texture) {
        if (error.empty()) Broken("a refused picture gives no reason");
        return 0;
    }
    const int w = texture->Width();
    const int h = texture->Height();
    if (w <= 0 || h <= 0 || w > engine::kMaxTextureSide || h > engine::kMaxTextureSide) Broken("a size out of range");
    if (texture->Pixels().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        Broken("the pixels are not the picture's size");
    return 0;
}
