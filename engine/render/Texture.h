#pragma once
// A picture in memory: RGBA8 pixels, row by row from the top. Loaded from a PNG by the resource
// loader, or written frame by frame by a video player; the renderer re-uploads it when its
// revision changes.
//
// A loaded picture knows its size at once but decodes its pixels only when something first asks
// for them (a renderer uploading it, a screenshot, a test): a run that never draws a picture never
// pays for its pixels. Once a renderer holds its own copy, the pixels of such a picture can be let
// go (`ReleasePixels`) and are decoded again if anything asks for them later. Textures are used
// from the game's thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Texture {
public:
    /// Makes the pixels of a picture whose decoding was put off; `width * height * 4` bytes.
    using Decoder = std::function<std::vector<std::uint8_t>()>;

    Texture() = default;
    Texture(std::string textureName, int w, int h)
        : name(std::move(textureName)), _width(w), _height(h),
          _pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

    std::string name;

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// RGBA8, `Width() * Height() * 4` bytes (decoded now if they were put off).
    const std::vector<std::uint8_t>& Pixels() const {
        if (!_decoded) {
            _decoded = true;
            _pixels = _decoder ? _decoder() : std::vector<std::uint8_t>();
            _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0);
        }
        return _pixels;
    }
    /// Whether the pixels are in memory (false while their decoding is put off).
    bool PixelsDecoded() const { return _decoded; }
    /// Lets the pixels go where they can be decoded again (a loaded picture not changed since);
    /// the next `Pixels()` decodes them anew. Nothing else changes: not the size, nor the revision.
    void ReleasePixels() const {
        if (!_decoder || !_decoded) return;
        _pixels.clear();
        _pixels.shrink_to_fit();
        _decoded = false;
    }

    /// Replaces the picture (size and pixels) and marks it changed.
    void SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
        _width = w;
        _height = h;
        _pixels = std::move(rgba);
        _decoder = nullptr;
        _decoded = true;
        ++_revision;
    }
    /// Replaces the picture with one of the given size whose pixels `decode` makes on first use.
    void SetPixelsOnFirstUse(int w, int h, Decoder decode) {
        _width = w;
        _height = h;
        _pixels.clear();
        _pixels.shrink_to_fit();
        _decoder = std::move(decode);
        _decoded = false;
        ++_revision;
    }
    /// Grows by one every time the pixels change.
    std::uint64_t Revision() const { return _revision; }

private:
    int _width = 0;
    int _height = 0;
    mutable std::vector<std::uint8_t> _pixels;
    Decoder _decoder;  // how a loaded picture makes its pixels (kept: they may be let go)
    mutable bool _decoded = true;
    std::uint64_t _revision = 0;
};

}  // namespace engine
