#pragma once
// A text label: UTF-8 text drawn in the widget's rectangle, wrapped at word boundaries to the
// rectangle's width (a word wider than the rectangle gets a line of its own and runs over).
// Labels measure themselves with the font metrics in force, so a content-size fitter can size a
// label to its text.

#include "engine/ui/Graphic.h"
#include "engine/render/TextAnchor.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {

class FontMetrics;

class Text final : public ComponentOf<Text, Graphic> {
public:
    /// One line of a laid-out label.
    struct Line {
        std::u32string text;
        float width = 0.0f;  ///< in the label's units (canvas units)
    };

    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// A band of `outlineColor` around the glyphs, `outlineWidth` canvas units wide (0: none),
    /// so a light label reads on a light or busy ground.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;

    /// The size the text needs without wrapping: its widest line by its lines' height.
    glm::vec2 PreferredSize() const;
    /// The lines as drawn in a rectangle `maxWidth` wide (no wrapping when `maxWidth` <= 0).
    std::vector<Line> Lines(float maxWidth) const;

    /// Breaks `text` into lines at `\n` and, past `maxWidth`, at spaces (never inside a word).
    static std::vector<Line> BreakLines(const std::u32string& text, float size, float maxWidth,
                                        const FontMetrics& metrics);
};

}  // namespace engine
