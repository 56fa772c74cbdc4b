#pragma once
// Where content sits inside a rectangle: text in its label, children in a layout group.

#include <glm/vec2.hpp>

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// The anchor as fractions of the free space: x 0 left .. 1 right, y 0 top .. 1 bottom.
inline glm::vec2 AlignmentFractions(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
