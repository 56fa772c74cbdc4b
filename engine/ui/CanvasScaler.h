#pragma once
// Scales a root canvas to the screen. With ScaleWithScreenSize the canvas is laid out at the
// reference resolution (1080 x 1920, portrait, by default) and scaled to the screen: matching the
// width (0) keeps the reference width and lets the height follow the screen's aspect, matching
// the height (1) the other way round; values between blend the two on a logarithmic scale, so
// 0.5 treats a wider and a taller screen alike.

#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class CanvasScaler final : public ComponentOf<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0: match the width, 1: match the height.
    float matchWidthOrHeight = 0.0f;
    /// Used with ConstantPixelSize.
    float scaleFactor = 1.0f;

    /// Canvas units to screen pixels for a screen of this size (1 when the settings are unusable).
    float ScaleFactorFor(glm::vec2 screen) const;
};

}  // namespace engine
