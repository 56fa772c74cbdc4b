#pragma once
// Decodes a PNG into RGBA8 pixels. Pictures larger than the limits below are refused before any
// pixel memory is taken.

#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxTextureSide = 8192;

/// The picture in `bytes`, or null and `error`.
std::shared_ptr<Texture> ReadPng(std::string_view bytes, std::string name, std::string& error);

}  // namespace engine
