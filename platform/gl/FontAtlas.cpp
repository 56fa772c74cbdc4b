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
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;  // font units for a size of 1 (the em)
    int ascent = 0, descent = 0, lineGap = 0;
};

FontAtlas::FontAtlas() : _pixels(static_cast<std::size_t>(kSize) * kSize, 0) {}

FontAtlas::~FontAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
    delete _impl;
}

std::filesystem::path FontAtlas::DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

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
    delete _impl;
    _impl = impl;
    return true;
}

void FontAtlas::CreateTexture() {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FontAtlas::Glyph FontAtlas::GlyphAt(char32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Glyph glyph;
    if (!_impl) return _glyphs[key] = glyph;
    const float scale = _impl->unitsPerEm * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const int index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    stbtt_GetGlyphBitmapBox(&_impl->info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0 && w < kSize - 2 && h < kSize - 2) {
        if (_penX + w + 1 > kSize) {
            _penX = 1;
            _penY += _rowHeight + 1;
            _rowHeight = 0;
        }
        if (_penY + h + 1 > kSize) {
            // Full: start again; glyphs still needed are made again as they are drawn.
            engine::Log::Info("Font atlas full; refilling it");
            std::fill(_pixels.begin(), _pixels.end(), 0);
            _glyphs.clear();
            ++_refills;
            _penX = _penY = 1;
            _rowHeight = 0;
        }
        unsigned char* at = _pixels.data() + static_cast<std::size_t>(_penY) * kSize + static_cast<std::size_t>(_penX);
        stbtt_MakeGlyphBitmap(&_impl->info, at, w, h, kSize, scale, scale, index);
        const float k = 1.0f / kSize;
        glyph = {static_cast<float>(_penX) * k, static_cast<float>(_penY) * k, static_cast<float>(_penX + w) * k,
                 static_cast<float>(_penY + h) * k, static_cast<float>(x0), static_cast<float>(y0),
                 static_cast<float>(x1), static_cast<float>(y1), false};
        _penX += w + 1;
        _rowHeight = std::max(_rowHeight, h);
        _dirty = true;
        ++_rasterised;
    }
    return _glyphs[key] = glyph;
}

void FontAtlas::Upload() {
    if (!_dirty || !_texture) return;
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the rows written so far.
    const int rows = std::min(kSize, _penY + _rowHeight + 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, rows, GL_RED, GL_UNSIGNED_BYTE, _pixels.data());
    _dirty = false;
}

float FontAtlas::Advance(char32_t codepoint, float size) const {
    if (!_impl || codepoint < 0x20) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_impl->info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * _impl->unitsPerEm * size;
}

float FontAtlas::LineHeight(float size) const {
    if (!_impl) return size * 1.2f;
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * _impl->unitsPerEm * size;
}

float FontAtlas::Ascent(float size) const {
    if (!_impl) return size * 0.9f;
    return static_cast<float>(_impl->ascent) * _impl->unitsPerEm * size;
}

}  // namespace facadia::gl
