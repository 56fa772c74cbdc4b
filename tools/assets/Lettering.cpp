/*
 * Turns a string into one distance-field Shape with stb_truetype. Text walks a pen along a
 * baseline, has a signed distance field made for one character at a time, and returns a function
 * that samples the stored GlyphFields. Width steps by the same advances and kerning, so the two
 * must change together or captions drift off centre. The typeface is loaded on first use; a failed
 * load leaves an empty file buffer, which Has, Text and FitHeight test before calling stb.
 */
#include "Lettering.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace assets::font {
namespace {

// `info` holds a pointer into the buffer of `file`, so that buffer must not be resized or freed
// while `info` is in use. Moving a Face keeps the pointer good; copying one would not.
struct Face {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float capHeight = 1.0f;  // font units
    std::string error;
};

// Read once; pictures are drawn on several threads, which only read it.
const Face& TheFace() {
    static const Face face = [] {
        Face f;
        std::ifstream in(FACADIA_FONT, std::ios::binary);
        f.file.assign(std::istreambuf_iterator<char>(in), {});
        if (f.file.empty() || !stbtt_InitFont(&f.info, f.file.data(), stbtt_GetFontOffsetForIndex(f.file.data(), 0))) {
            f.error = std::string("cannot read the typeface '") + FACADIA_FONT + "' (scripts/install-deps installs fonts-quicksand)";
            f.file.clear();
            return f;
        }
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The top of 'H' above the baseline stands for the capitals' height. Without that glyph
        // the height stays 1, so the divisions by it remain defined.
        if (stbtt_GetCodepointBox(&f.info, 'H', &x0, &y0, &x1, &y1) && y1 > 0) f.capHeight = static_cast<float>(y1);
        return f;
    }();
    return face;
}

// One glyph's distance field, placed in the picture.
struct GlyphField {
    glm::vec2 origin{0.0f};  // top left, pixels
    int width = 0, height = 0;
    std::vector<float> distance;  // signed, negative inside, pixels
    float Sample(glm::vec2 p, float far) const {
        // Values belong to pixel centres, hence the half pixel. A point 2.75 pixels right of the
        // origin gives local.x 2.25, so columns 2 and 3 are blended with weights 0.75 and 0.25.
        const glm::vec2 local = p - origin - 0.5f;
        const int x = static_cast<int>(std::floor(local.x)), y = static_cast<int>(std::floor(local.y));
        if (x < 0 || y < 0 || x + 1 >= width || y + 1 >= height) return far;
        const glm::vec2 f = local - glm::vec2(x, y);
        const auto at = [&](int i, int j) { return distance[static_cast<std::size_t>(j * width + i)]; };
        const float top = at(x, y) + (at(x + 1, y) - at(x, y)) * f.x;
        const float bottom = at(x, y + 1) + (at(x + 1, y + 1) - at(x, y + 1)) * f.x;
        return top + (bottom - top) * f.y;
    }
};

// The advance of `text` at a scale, kerning included, in pixels.
float Width(const Face& face, std::string_view text, float scale) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face.info, static_cast<unsigned char>(text[i]), &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, static_cast<unsigned char>(text[i]),
                                                                     static_cast<unsigned char>(text[i + 1]))) * scale;
    }
    return width;
}

}  // namespace

bool Ready(std::string& error) {
    error = TheFace().error;
    return error.empty();
}

bool Has(char c) {
    const Face& face = TheFace();
    return !face.file.empty() && stbtt_FindGlyphIndex(&face.info, static_cast<unsigned char>(c)) != 0;
}

Shape Text(std::string_view text, glm::vec2 centre, float height) {
    const Face& face = TheFace();
    if (face.file.empty() || height <= 0.0f) return {[](glm::vec2) { return 1e9f; }, centre, centre};
    const float scale = height / face.capHeight;
    // The field reaches far enough for an outline of a fifth of the capitals' height.
    const int padding = std::max(4, static_cast<int>(std::ceil(height * 0.2f)));
    const float far = static_cast<float>(padding);
    // Byte 128 is the outline, and the range down to 1 spans the padding: at height 50 the padding
    // is 10 and perPixel 12.7, so a byte of 1 reads back as (128 - 1) / 12.7 = 10 pixels outside.
    const float perPixel = 127.0f / far;
    auto fields = std::make_shared<std::vector<GlyphField>>();
    float penX = centre.x - Width(face, text, scale) * 0.5f;
    // y grows downward, so the baseline lies half a capital below the centre.
    const float baseline = centre.y + height * 0.5f;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face.info, c, &advance, &bearing);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, scale, c, padding, 128, perPixel, &w, &h, &xoff, &yoff);
        // A character with no outline, such as a space, gives null; the pen still moves on below.
        if (sdf) {
            GlyphField g;
            g.origin = {penX + static_cast<float>(xoff), baseline + static_cast<float>(yoff)};
            g.width = w;
            g.height = h;
            g.distance.resize(static_cast<std::size_t>(w * h));
            for (int k = 0; k < w * h; ++k) g.distance[static_cast<std::size_t>(k)] = (128.0f - static_cast<float>(sdf[k])) / perPixel;
            stbtt_FreeSDF(sdf, nullptr);
            lo = glm::min(lo, g.origin);
            hi = glm::max(hi, g.origin + glm::vec2(w, h));
            fields->push_back(std::move(g));
        }
        penX += static_cast<float>(advance) * scale;
        if (i + 1 < text.size())
            penX += static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, c, static_cast<unsigned char>(text[i + 1]))) * scale;
    }
    if (fields->empty()) return {[](glm::vec2) { return 1e9f; }, centre, centre};
    // The returned shape outlives this call, so it shares ownership of the fields. The smallest
    // distance wins, which joins the glyphs into one shape.
    return {[fields, far](glm::vec2 p) {
                float d = far;
                for (const GlyphField& g : *fields) d = std::min(d, g.Sample(p, far));
                return d;
            },
            lo, hi};
}

float FitHeight(std::string_view text, float maxWidth, float maxHeight) {
    const Face& face = TheFace();
    if (face.file.empty()) return maxHeight;
    // Width grows in proportion to height, so measuring at capital height 1 is enough: a text 4
    // wide there, with maxWidth 200 and maxHeight 60, gets min(60, 200 / 4) = 50.
    const float width = Width(face, text, 1.0f / face.capHeight);
    if (width <= 0.0f) return maxHeight;
    return std::min(maxHeight, maxWidth / width);
}

}  // namespace assets::font
