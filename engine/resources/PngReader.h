#pragma once
// Reads a PNG as an RGBA8 texture: its size and the soundness of its chunks at once, its pixels when
// first asked for. Pictures larger than the limits below are refused before any pixel memory is
// taken.

#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxTextureSide = 8192;

/// Reads the file again when the pixels are first asked for (false: it could not).
using PngReread = std::function<bool(std::string& bytes)>;

/// The picture in `bytes` (its pixels decoded on first use), or null and `error`. With `reread`,
/// the file is read again for its pixels instead of being held in memory until then.
std::shared_ptr<Texture> ReadPng(std::string_view bytes, std::string name, std::string& error,
                                 PngReread reread = nullptr);

}  // namespace engine
