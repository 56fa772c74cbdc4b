#pragma once
// The UI's font: a TrueType file rasterised glyph by glyph with stb_truetype, each glyph at the
// pixel size it is drawn at (the canvas scaler's scale times the label's size), so text is sharp
// at any window size. It is also the font metrics the engine's labels measure themselves with.
//
// Glyphs are packed in rows as they are first needed, into a band of a sprite page (white texels,
// the coverage in alpha), so that labels are drawn like pictures, from the texture the canvas's
// pictures come from. When the band is full it is emptied and refilled with what the following
// frames draw.

#include "engine/ui/FontMetrics.h"

#include "platform/gl/Gl.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace facadia::gl {

class FontAtlas final : public engine::FontMetrics {
public:
    /// Where a glyph is in the texture and how to place it, in pixels of its size.
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture coordinates
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< box from the pen on the baseline, y down
        bool empty = true;                     ///< nothing to draw (a space)
    };

    /// The band's size in texels.
    static constexpr int kWidth = 2048, kHeight = 512;

    FontAtlas();
    ~FontAtlas() override;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The game's rounded type, as Debian's fonts-quicksand installs it.
    static std::filesystem::path DefaultFontPath();
    /// Reads the font file; false with the reason in `error`.
    bool Load(const std::filesystem::path& file, std::string& error);
    /// A font was read.
    bool Loaded() const { return _impl != nullptr; }
    /// Glyphs go to `texture` (RGBA, `pageSize` texels square), in the band from `x`, `y`.
    void PlaceIn(GLuint texture, int pageSize, int x, int y);

    /// The glyph of `codepoint` at `pixelSize`, rasterised on first use.
    Glyph GlyphAt(char32_t codepoint, int pixelSize);
    /// Sends glyphs rasterised since the last call to the texture (needs a current GL context).
    void Upload();
    GLuint Texture() const { return _texture; }
    /// Glyphs rasterised since the font was loaded (the texture refills count again).
    std::size_t RasterisedCount() const { return _rasterised; }
    /// Times the texture was full and started again (glyphs drawn before may have moved).
    std::size_t Refills() const { return _refills; }

    float Advance(char32_t codepoint, float size) const override;
    float LineHeight(float size) const override;
    float Ascent(float size) const override;

private:
    struct Impl;
    Impl* _impl = nullptr;
    std::vector<std::uint8_t> _pixels;  // coverage, kWidth x kHeight
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    GLuint _texture = 0;
    int _pageSize = kWidth, _x = 0, _y = 0;
    int _penX = 1, _penY = 1, _rowHeight = 0;
    int _dirtyFrom = kHeight;  // the first row changed since the last upload
    std::size_t _rasterised = 0;
    std::size_t _refills = 0;
};

}  // namespace facadia::gl
