/*
 * Rasterises shapes and other canvases into a buffer of float pixels and encodes the result as
 * PNG. Fill and Shadow all end in FillWith, which turns signed distance into coverage and passes
 * straight-alpha colours to Blend; Draw composites on its own because its source is already
 * premultiplied. Call order is paint order, except that Clear replaces what was there. Conversion
 * to bytes undoes the premultiplication and leaves the canvas unchanged.
 */
#include "Canvas.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FALLBACK
#include <stb/stb_image_write.h>

namespace assets {

// With y0 = 10 and y1 = 30, a point at y = 15 gets t = 0.25; points beyond either end keep the end
// colour. If y1 is not above y0, everything is `top`, which avoids dividing by zero.
Paint VerticalGradient(Colour top, Colour bottom, float y0, float y1) {
    return [top, bottom, y0, y1](glm::vec2 p) {
        const float t = y1 > y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return Mix(top, bottom, t);
    };
}

// Pixels start at zero, which is fully transparent. The sizes are widened before multiplying so
// that the product is not computed in int.
Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Canvas::Clear(Colour colour) {
    Clear(Paint([colour](glm::vec2) { return colour; }));
}

void Canvas::Clear(const Paint& paint) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // Paints are sampled at pixel centres, hence the half, the same as in FillWith.
            const Colour c = paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            _pixels[static_cast<std::size_t>(y * _width + x)] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
}

// Does no bounds check, so callers must clip first. White with alpha 0.5 at coverage 0.5 gives a =
// 0.25; over opaque black that leaves 0.25 in each colour channel and alpha 1.
void Canvas::Blend(int x, int y, Colour c, float coverage) {
    Pixel& d = _pixels[static_cast<std::size_t>(y * _width + x)];
    const float a = c.a * coverage;
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

template <class PaintAt>
void Canvas::FillWith(const Shape& shape, float softness, PaintAt&& paintAt) {
    // The soft edge reaches softness / 2 beyond the outline, so this padding holds all of it.
    // After clipping, a shape wholly off the canvas leaves an empty range.
    const float pad = softness + 1.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.min.x - pad)));
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.min.y - pad)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(shape.max.x + pad)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(shape.max.y + pad)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float d = shape.distance(p);
            // Coverage is 0.5 on the outline and reaches 1 and 0 at softness / 2 inside and
            // outside: with softness 4, d = 1 gives 0.25. Softness is a divisor and must be above
            // zero.
            const float coverage = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
            if (coverage > 0) Blend(x, y, paintAt(p), coverage);
        }
}

void Canvas::Fill(const Shape& shape, Colour colour, float softness) {
    FillWith(shape, softness, [colour](glm::vec2) { return colour; });
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    FillWith(shape, softness, paint);
}

// The blur is used as edge softness, so half of the fade lies inside the moved outline. Call this
// before filling the shape, or the shadow covers it.
void Canvas::Shadow(const Shape& shape, glm::vec2 offset, float blur, Colour colour) {
    Fill(sdf::Offset(shape, offset), colour, blur);
}

void Canvas::Draw(const Canvas& source, glm::vec2 at, float scale) {
    const int w = static_cast<int>(std::round(static_cast<float>(source._width) * scale));
    const int h = static_cast<int>(std::round(static_cast<float>(source._height) * scale));
    const float step = 1.0f / scale;
    // One tap per source pixel along each axis when shrinking: scale 0.25 gives step 4 and
    // averages 4 x 4 taps. Enlarging gives a single tap, so pixels are repeated without smoothing.
    const int taps = std::max(1, static_cast<int>(std::ceil(step)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = static_cast<int>(at.x) + x, dy = static_cast<int>(at.y) + y;
            if (dx < 0 || dy < 0 || dx >= _width || dy >= _height) continue;
            Pixel sum;
            int count = 0;
            for (int j = 0; j < taps; ++j)
                for (int i = 0; i < taps; ++i) {
                    // With step 4, x = 1 reads source columns 4 to 7. The clamp matters when the
                    // target size rounds up: a 3-wide source at scale 0.5 becomes 2 wide, and its
                    // last tap lands on column 3, past the end.
                    const int sx = std::min(source._width - 1, static_cast<int>((static_cast<float>(x) + (i + 0.5f) / taps) * step));
                    const int sy = std::min(source._height - 1, static_cast<int>((static_cast<float>(y) + (j + 0.5f) / taps) * step));
                    const Pixel& s = source._pixels[static_cast<std::size_t>(sy * source._width + sx)];
                    sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
                    ++count;
                }
            const float n = static_cast<float>(count);
            Pixel& d = _pixels[static_cast<std::size_t>(dy * _width + dx)];
            const float a = sum.a / n;
            // The averaged colour already carries its alpha, so it is not multiplied by `a` again
            // as Blend would do.
            d.r = sum.r / n + d.r * (1 - a);
            d.g = sum.g / n + d.g * (1 - a);
            d.b = sum.b / n + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
    std::vector<std::uint8_t> out(_pixels.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Pixel& p = _pixels[i];
        const float a = p.a;
        // Fully transparent pixels have no colour to recover and become zero instead of dividing
        // by zero. A stored 0.25 at alpha 0.5 comes back as 0.5, byte 128.
        const float un = a > 0 ? 1.0f / a : 0.0f;
        out[i * 4 + 0] = byte(p.r * un);
        out[i * 4 + 1] = byte(p.g * un);
        out[i * 4 + 2] = byte(p.b * un);
        out[i * 4 + 3] = byte(a);
    }
    return out;
}

namespace {

// Called back by the PNG writer with `context` pointing to the output string; appending works
// however many pieces arrive.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string Canvas::EncodePng() const {
    const std::vector<std::uint8_t> rgba = ToRgba8();
    std::string bytes;
    // Clearing on failure drops any partial output, so an empty string reliably means failure,
    // which MakeAssets tests for.
    if (!stbi_write_png_to_func(AppendBytes, &bytes, _width, _height, 4, rgba.data(), _width * 4)) bytes.clear();
    return bytes;
}

}  // namespace assets
