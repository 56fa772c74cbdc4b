#pragma once
// The base of every visible widget (images, text labels): a colour and whether it takes part in
// pointer raycasts. A graphic that is a raycast target catches the pointer over its rectangle,
// and so blocks whatever lies under it, even when it has no handler of its own.

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec4.hpp>

namespace engine {

class Graphic : public Component {
public:
    /// RGBA, each channel 0..1.
    glm::vec4 color{1.0f};
    /// Catches the pointer over its rectangle.
    bool raycastTarget = true;

    void Awake() override;
    /// The widget's rectangle (added with the graphic when the object had none).
    RectTransform& rectTransform() const;
    /// Enabled and on an active object: drawn, and a raycast candidate.
    bool IsActive() const;
    /// The colour as drawn: `color` with its alpha multiplied by the canvas groups above.
    glm::vec4 DrawnColor() const;
};

}  // namespace engine
