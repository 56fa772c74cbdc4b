#pragma once
// One finger swipe as the game's tests make it: down at the screen's centre (1080 x 1920), 10
// pixels to begin the drag, 45 more past the threshold, up — four pointer events, each handed to
// `send`, which delivers it and runs whatever frame the caller wants after it.

#include "engine/input/InputEvent.h"

#include <glm/vec2.hpp>

namespace facadia::test {

/// Sends the four events of a swipe in direction 'U', 'D', 'L' or 'R' through `send(kind, at)`.
template <class Send>
void FingerSwipe(char dir, Send&& send) {
    const glm::vec2 d = dir == 'U' ? glm::vec2(0, 1) : dir == 'D' ? glm::vec2(0, -1)
                      : dir == 'L' ? glm::vec2(-1, 0) : glm::vec2(1, 0);
    const glm::vec2 start(540.0f, 960.0f);
    send(engine::InputEventKind::PointerDown, start);
    send(engine::InputEventKind::PointerMove, start + d * 10.0f);
    send(engine::InputEventKind::PointerMove, start + d * 55.0f);
    send(engine::InputEventKind::PointerUp, start + d * 55.0f);
}

}  // namespace facadia::test
