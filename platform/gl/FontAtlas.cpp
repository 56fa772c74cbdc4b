/*
 * Rasterises glyphs on demand into a buffer of one coverage byte per pixel and copies the changed
 * rows into a rectangle of a larger texture. Load brings the font and PlaceIn sets the rectangle;
 * both come before GlyphAt, whose texture coordinates depend on that place. GlyphAt packs glyphs
 * in rows from the top and caches them, and Upload must run before new ones can be seen on screen.
 * The metrics at the end need just the font.
 */
#include "platform/gl/FontAtlas.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace facadia::gl {

struct FontAtlas::Impl {
    // The stb font info points into these bytes instead of copying them, so they must stay
    // unchanged for as long as info is used.
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;  // font units for a size of 1 (the em)
    int ascent = 0, descent = 0, lineGap = 0;
};

FontAtlas::FontAtlas() : _pixels(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

FontAtlas::~FontAtlas() { delete _impl; }

std::filesystem::path FontAtlas::DefaultFontPath() { return FACADIA_FONT; }

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read the font '{}'", file.string());
        return false;
    }
    auto impl = new Impl;
    impl->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->file.data(), offset)) {
        delete impl;
        error = fmt::format("'{}' is not a TrueType font", file.string());
        return false;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // A size is the em height, as a label's font size is.
    impl->unitsPerEm = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    // The old font goes only after the new one has opened, so a failed Load leaves the previous
    // font in use.
    delete _impl;
    _impl = impl;
    return true;
}

void FontAtlas::PlaceIn(GLuint texture, int pageSize, int x, int y) {
    _texture = texture;
    // GlyphAt divides by the page size, so it must not be 0.
    _pageSize = std::max(pageSize, 1);
    _x = x;
    _y = y;
    // What was placed before points elsewhere: start again.
    std::fill(_pixels.begin(), _pixels.end(), 0);
    _glyphs.clear();
    // Starting at 1 leaves an empty border, so filtering at a glyph's edge does not pick up
    // foreign pixels.
    _penX = _penY = 1;
    _rowHeight = 0;
    _dirtyFrom = 0;
}

FontAtlas::Glyph FontAtlas::GlyphAt(char32_t codepoint, int pixelSize) {
    // Clamping before the key is made lets sizes 2 and 4 share one cache entry.
    pixelSize = std::clamp(pixelSize, 4, 256);
    // The size fills the upper 32 bits and the codepoint the lower, so the same letter at two
    // sizes has two entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph glyph;
    if (!_impl) return _glyphs[key] = glyph;
    const float scale = _impl->unitsPerEm * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const int index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    // The box is relative to the pen position on the baseline with y pointing down, so y0 is
    // negative for a part above the baseline.
    stbtt_GetGlyphBitmapBox(&_impl->info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph without pixels, such as a space, or one too big for the atlas takes no room and is
    // cached as the default glyph.
    if (w > 0 && h > 0 && w < kWidth - 2 && h < kHeight - 2) {
        // Rows are filled left to right with one empty pixel between glyphs: a width of 10 at pen
        // 1 covers columns 1 to 10, and the next starts at 12.
        if (_penX + w + 1 > kWidth) {
            _penX = 1;
            _penY += _rowHeight + 1;
            _rowHeight = 0;
        }
        if (_penY + h + 1 > kHeight) {
            // Full: start again; glyphs still needed are made again as they are drawn.
            engine::Log::Info("Font atlas full; refilling it");
            std::fill(_pixels.begin(), _pixels.end(), 0);
            // Glyphs handed out earlier lose their pixels here, and _refills counts such restarts.
            // The glyph at hand now fits, because its height was checked above.
            _glyphs.clear();
            ++_refills;
            _penX = _penY = 1;
            _rowHeight = 0;
            _dirtyFrom = 0;
        }
        unsigned char* at = _pixels.data() + static_cast<std::size_t>(_penY) * kWidth + static_cast<std::size_t>(_penX);
        stbtt_MakeGlyphBitmap(&_impl->info, at, w, h, kWidth, scale, scale, index);
        // Coordinates are fractions of the whole page, not of the atlas: pixel 513 on a page of
        // 1024 becomes about 0.501.
        const float k = 1.0f / static_cast<float>(_pageSize);
        const float u = static_cast<float>(_x + _penX), v = static_cast<float>(_y + _penY);
        glyph = {u * k, v * k, (u + static_cast<float>(w)) * k, (v + static_cast<float>(h)) * k, static_cast<float>(x0),
                 static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1), false};
        _penX += w + 1;
        _rowHeight = std::max(_rowHeight, h);
        _dirtyFrom = std::min(_dirtyFrom, _penY);
        ++_rasterised;
    }
    return _glyphs[key] = glyph;
}

void FontAtlas::Upload() {
    if (!_texture) return;
    // The rows changed since the last upload, up to the last row written: after a refill that
    // is from the top, over the glyphs of before.
    const int from = _dirtyFrom, to = std::min(kHeight, _penY + _rowHeight + 1);
    if (from >= to) return;
    const auto width = static_cast<std::size_t>(kWidth);
    // Made for each upload and let go after: new glyphs are rare once the screens have been seen,
    // and the rows sent at start-up are megabytes.
    std::vector<std::uint8_t> sent(width * 4 * static_cast<std::size_t>(to - from));
    const std::uint8_t* coverage = _pixels.data() + static_cast<std::size_t>(from) * width;
    for (std::size_t i = 0; i < width * static_cast<std::size_t>(to - from); ++i) {
        // White with the coverage as alpha lets a shader tint the text by multiplying, with the
        // soft edges kept.
        sent[i * 4] = sent[i * 4 + 1] = sent[i * 4 + 2] = 255;
        sent[i * 4 + 3] = coverage[i];
    }
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, _x, _y + from, kWidth, to - from, GL_RGBA, GL_UNSIGNED_BYTE, sent.data());
    // One past the last row means nothing is waiting, so the next Upload returns early unless a
    // new glyph lowers it.
    _dirtyFrom = kHeight;
}

float FontAtlas::Advance(char32_t codepoint, float size) const {
    // Control characters, line breaks among them, take no width.
    if (!_impl || codepoint < 0x20) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_impl->info, static_cast<int>(codepoint), &advance, &bearing);
    // The width is not rounded to pixels: 1024 units in a font of 2048 per em give 10 at size 20.
    return static_cast<float>(advance) * _impl->unitsPerEm * size;
}

float FontAtlas::LineHeight(float size) const {
    if (!_impl) return size * 1.2f;
    // Descent is normally negative in font units, so subtracting it adds the depth below the
    // baseline. Without a font, 1.2 times the size stands in, 24 for size 20.
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * _impl->unitsPerEm * size;
}

float FontAtlas::Ascent(float size) const {
    if (!_impl) return size * 0.9f;
    return static_cast<float>(_impl->ascent) * _impl->unitsPerEm * size;
}

}  // namespace facadia::gl
