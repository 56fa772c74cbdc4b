#pragma once
// The game's one swipe gesture, for every finger, key, script and test. A swipe is measured from
// a base point: once the pointer has gone more than the threshold from it along x, it is a swipe
// left or right; otherwise, more than the threshold along y, down or up. The comparisons are
// strict and the horizontal test comes first. Whoever reads a swipe moves its base to the pointer
// each time one is read.
//
// Every drag the game makes by itself (the arrow keys, scripts, autoplay, tests) is a `Stroke`
// drawn for the threshold in force, so it crosses that threshold exactly once whatever the
// tuning says. The threshold is the world's (`InputSystem::SwipeThreshold`), fed by the game.

#include <glm/vec2.hpp>

#include <array>

namespace engine {

enum class SwipeDirection { None, Left, Right, Down, Up };

class Swipe {
public:
    /// Pixels a pointer travels while down before the event system calls it a drag.
    static constexpr float kDragStart = 10.0f;
    /// The threshold of a world whose game has not fed one.
    static constexpr float kUnfedThreshold = 30.0f;

    /// The swipe a pointer at `at` makes from `base`, or None.
    static SwipeDirection Read(glm::vec2 base, glm::vec2 at, float threshold);
    /// The unit step of a swipe on the screen (y up); (0, 0) for None.
    static glm::vec2 Step(SwipeDirection direction);

    /// The points of one quick swipe along `direction` (a unit step) from `from`: where the finger
    /// goes down, where the drag begins (its base), and where it lifts, half a threshold past the
    /// threshold. Played one point a frame, it makes exactly one swipe.
    static std::array<glm::vec2, 3> Stroke(glm::vec2 from, glm::vec2 direction, float threshold);
};

}  // namespace engine
