#pragma once
// A picture in memory: RGBA8 pixels, row by row from the top. Loaded from a PNG by the resource
// loader, or written frame by frame by a video player; the renderer re-uploads it when its
// revision changes.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture() = default;
    Texture(std::string textureName, int w, int h)
        : name(std::move(textureName)), _width(w), _height(h),
          _pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

    std::string name;

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// RGBA8, `Width() * Height() * 4` bytes.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

    /// Replaces the picture (size and pixels) and marks it changed.
    void SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
        _width = w;
        _height = h;
        _pixels = std::move(rgba);
        ++_revision;
    }
    /// Grows by one every time the pixels change.
    std::uint64_t Revision() const { return _revision; }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _revision = 0;
};

}  // namespace engine
