#pragma once
// How well each text on the screen reads: the colour its glyphs are drawn in against the pixels
// drawn around them, as the WCAG contrast ratio of their relative luminances (1 to 21; 4.5 is
// the least for body text).
//
// The frame is drawn as it is, and then with each text in black and in white (keeping its
// opacity; texts far enough apart share a drawing). Where the last two differ the text's glyphs
// cover the pixel, by as much as they differ, whatever the colours around it. A text's
// ink is what its most covered pixels show, its ground the pixels within a few of its strokes
// that no text covers: an outline, a shadow or a plate counts as ground, as a reader sees it.
// The ratio given is the one that 90 % of the ground reaches, so a stray confetti or the
// antialiased edge of a picture does not decide it.
//
// Texts no one can read are passed over, with the reason: hidden under something, scrolled out
// of their view, on a control that cannot be used, or behind a panel's dimming layer.

#include "engine/draw/RenderList.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace facadia::gl {

class GlRenderer;

/// An RGBA picture, rows from the top, as the framebuffer is read.
struct RgbaPicture {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    glm::vec3 At(int x, int y) const;  ///< x, y from the top left
};

/// One text as read off the screen.
struct TextReading {
    std::string path;  ///< the text's object path
    std::string text;
    /// Empty: read. Otherwise why it was passed over ("hidden", "scrolled out of view",
    /// "inactive", "behind a panel").
    std::string skipped;
    glm::vec3 ink{0.0f};     ///< the glyphs' colour as drawn (sRGB, 0..1)
    glm::vec3 ground{0.0f};  ///< the ground at the ratio given
    double ratio = 0.0;      ///< 90 % of the ground is at least this far from the ink
};

/// WCAG 2's relative luminance of an sRGB colour (0..1 a channel).
double RelativeLuminance(glm::vec3 srgb);
/// (lighter + 0.05) / (darker + 0.05).
double ContrastRatio(glm::vec3 a, glm::vec3 b);

/// Reads one text from the three pictures (the frame, the text in black, in white), given where
/// its glyphs are (quads in pixels, y up from the bottom) and the opacity it is drawn with.
TextReading ReadText(const RgbaPicture& shown, const RgbaPicture& dark, const RgbaPicture& light,
                     const std::vector<std::array<glm::vec2, 4>>& glyphs, float opacity = 1.0f);

/// Draws `list` those ways with `renderer` into the current framebuffer (`pixels` in size) and
/// reads every text in it, canvases' labels and the scene's texts. The framebuffer is left
/// holding the frame drawn in full.
std::vector<TextReading> ReadTexts(GlRenderer& renderer, const engine::RenderList& list, glm::ivec2 pixels);

/// One line a reading: `4.52  #3F3A4B on #FFFFFF  Canvas/Main/Level  "Level 1"`, or the reason
/// it was passed over in place of the figures.
std::string Describe(const TextReading& reading);

}  // namespace facadia::gl
