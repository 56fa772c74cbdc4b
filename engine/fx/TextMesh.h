#pragma once
// Text placed in the 3D scene (not on a canvas): a label that moves with its object, such as a
// counter hanging from a moving piece.

#include "engine/scene/Component.h"
#include "engine/render/TextAnchor.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine {

class TextMesh final : public ComponentOf<TextMesh> {
public:
    std::string text;
    glm::vec4 color{1.0f};
    /// World units per font unit.
    float characterSize = 1.0f;
    int fontSize = 0;  ///< 0: the font's own size
    TextAnchor anchor = TextAnchor::MiddleCenter;
    /// A band of `outlineColor` around the glyphs, `outlineWidth` of a line's height wide (0: none).
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
};

}  // namespace engine
