#pragma once
// Arrow keys and WASD as swipes: a key makes one quick swipe (`Swipe::Stroke`) from the middle of
// the screen, one point a frame, that reaches the game through the event system exactly as a
// finger's would. Every platform with a keyboard turns its keys into these.

#include "engine/input/InputEvent.h"

#include <glm/vec2.hpp>

#include <deque>
#include <vector>

namespace engine {

class KeyDrags {
public:
    /// The pointer id of the drags that keys make.
    static constexpr int kPointer = 90;

    /// The swipe a key stands for (arrows and WASD), or none (0, 0).
    static glm::vec2 DirectionOf(KeyCode key);
    /// Asks for a swipe from the middle of a screen `pixels` in size, one unit `direction` (y up);
    /// a drag under way finishes first.
    void Start(glm::vec2 direction, glm::vec2 pixels);
    /// The next step of the drags under way (once a frame). A drag's stroke is drawn for
    /// `swipeThreshold` when it begins.
    void Tick(std::vector<InputEvent>& out, float swipeThreshold);

private:
    struct Asked {
        glm::vec2 from;
        glm::vec2 direction;
    };
    std::deque<Asked> _asked;
    std::deque<InputEvent> _drag;
};

}  // namespace engine
