#pragma once
// Reads a PNG as an RGBA8 texture: its size and the soundness of its chunks at once, its pixels when
// first asked for. Pictures larger than the limits below are refused before any pixel memory is
// taken.

#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxTextureSide = 8192;

/// The picture in `bytes` (its pixels decoded on first use), or null and `error`.
std::shared_ptr<Texture> ReadPng(std::string_view bytes, std::string name, std::string& error);

}  // namespace engine
