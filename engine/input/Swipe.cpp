/*
 * Reads a pointer's travel as a direction and builds strokes that the same test reads as a swipe,
 * so Read's comparisons and Stroke's lengths must change together.
 */
#include "engine/input/Swipe.h"

#include <algorithm>

namespace engine {

SwipeDirection Swipe::Read(glm::vec2 base, glm::vec2 at, float threshold) {
    // Base minus pointer: a positive difference means the pointer went left or down.
    const float dx = base.x - at.x;
    const float dy = base.y - at.y;
    if (dx > threshold) return SwipeDirection::Left;
    if (dx < -threshold) return SwipeDirection::Right;
    if (dy > threshold) return SwipeDirection::Down;
    if (dy < -threshold) return SwipeDirection::Up;
    return SwipeDirection::None;
}

glm::vec2 Swipe::Step(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Left: return {-1, 0};
        case SwipeDirection::Right: return {1, 0};
        case SwipeDirection::Down: return {0, -1};
        case SwipeDirection::Up: return {0, 1};
        case SwipeDirection::None: break;
    }
    return {0, 0};
}

std::array<glm::vec2, 3> Swipe::Stroke(glm::vec2 from, glm::vec2 direction, float threshold) {
    // A threshold of nothing still needs a pixel past the base: the test is strict.
    const float past = std::max(threshold * 1.5f, threshold + 1.0f);
    const glm::vec2 base = from + direction * kDragStart;
    // At threshold 30 the end lies 45 past the base, beyond one threshold but short of two; at 0
    // it lies 1 past.
    return {from, base, base + direction * past};
}

}  // namespace engine
