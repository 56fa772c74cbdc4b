#pragma once
// A picture being drawn: premultiplied floating-point RGBA, composited source-over. Shapes are
// filled from their signed distance, so every edge is anti-aliased over about one pixel.

#include "Colour.h"
#include "Sdf.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assets {

/// A colour that varies over the picture.
using Paint = std::function<Colour(glm::vec2)>;

/// A top-to-bottom blend from `top` at y0 to `bottom` at y1.
Paint VerticalGradient(Colour top, Colour bottom, float y0, float y1);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    glm::vec2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    glm::vec2 Centre() const { return Size() * 0.5f; }

    /// Covers the whole picture.
    void Clear(Colour colour);
    void Clear(const Paint& paint);
    /// Fills a shape with one colour; `softness` widens the edge (1 = crisp anti-aliasing).
    void Fill(const Shape& shape, Colour colour, float softness = 1.0f);
    /// Fills a shape with a paint.
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    /// A soft shadow of `shape` moved by `offset`.
    void Shadow(const Shape& shape, glm::vec2 offset, float blur, Colour colour);
    /// Draws `source` scaled to `scale` with its top left at `at` (box-filtered when shrinking).
    void Draw(const Canvas& source, glm::vec2 at, float scale);

    /// Straight-alpha RGBA8, rows from the top.
    std::vector<std::uint8_t> ToRgba8() const;
    /// The picture as PNG bytes (empty if encoding failed).
    std::string EncodePng() const;

private:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;  // premultiplied
    };
    int _width;
    int _height;
    std::vector<Pixel> _pixels;

    void Blend(int x, int y, Colour c, float coverage);
    template <class PaintAt>
    void FillWith(const Shape& shape, float softness, PaintAt&& paintAt);
};

}  // namespace assets
