/*
 * Turns swipe requests into pointer events through two queues: Start stores requests, and Tick
 * expands one into four events and hands out a single event per call.
 */
#include "engine/input/KeyDrags.h"

#include "engine/input/Swipe.h"

namespace engine {

glm::vec2 KeyDrags::DirectionOf(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::A: return Swipe::Step(SwipeDirection::Left);
        case KeyCode::Right:
        case KeyCode::D: return Swipe::Step(SwipeDirection::Right);
        case KeyCode::Up:
        case KeyCode::W: return Swipe::Step(SwipeDirection::Up);
        case KeyCode::Down:
        case KeyCode::S: return Swipe::Step(SwipeDirection::Down);
        default: return {0, 0};
    }
}

void KeyDrags::Start(glm::vec2 direction, glm::vec2 pixels) { _asked.push_back({pixels * 0.5f, direction}); }

void KeyDrags::Tick(std::vector<InputEvent>& out, float swipeThreshold) {
    // The next request waits until the current drag is used up, so two strokes sharing one pointer
    // id never interleave.
    if (_drag.empty() && !_asked.empty()) {
        const Asked next = _asked.front();
        _asked.pop_front();
        // For a swipe right from (400, 300) at threshold 30, the events are down at (400, 300),
        // moves to (410, 300) and (455, 300), and up at (455, 300).
        const auto stroke = Swipe::Stroke(next.from, next.direction, swipeThreshold);
        _drag.push_back(InputEvent::Pointer(InputEventKind::PointerDown, stroke[0], kPointer));
        _drag.push_back(InputEvent::Pointer(InputEventKind::PointerMove, stroke[1], kPointer));
        _drag.push_back(InputEvent::Pointer(InputEventKind::PointerMove, stroke[2], kPointer));
        _drag.push_back(InputEvent::Pointer(InputEventKind::PointerUp, stroke[2], kPointer));
    }
    if (_drag.empty()) return;
    out.push_back(_drag.front());
    _drag.pop_front();
}

}  // namespace engine
