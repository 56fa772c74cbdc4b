#pragma once
// Arrow keys and WASD as swipes: a key starts a short drag across the middle of the screen, one
// step a frame, that reaches the game through the event system exactly as a finger's would. Every
// platform with a keyboard turns its keys into these.

#include "engine/input/InputEvent.h"

#include <glm/vec2.hpp>

#include <deque>
#include <vector>

namespace engine {

class KeyDrags {
public:
    /// The pointer id of the drags that keys make.
    static constexpr int kPointer = 90;
    /// How far a key drag goes, in pixels: past the drag threshold and then one swipe step.
    static constexpr float kLength = 56.0f;

    /// The swipe a key stands for (arrows and WASD), or none (0, 0).
    static glm::vec2 DirectionOf(KeyCode key);
    /// Queues a drag from the middle of a screen `pixels` in size, one unit `direction` (y up);
    /// a drag under way finishes first.
    void Start(glm::vec2 direction, glm::vec2 pixels);
    /// The next step of the drags under way (once a frame).
    void Tick(std::vector<InputEvent>& out);

private:
    std::deque<std::vector<InputEvent>> _script;
};

}  // namespace engine
