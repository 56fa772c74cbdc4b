#pragma once
// One raw input event as a platform reports it: a key going down or up, or a pointer (mouse button
// or finger) going down, moving or going up. Pointer positions are screen pixels with the origin at
// the bottom left and y pointing up, the same space the UI canvas lays itself out in.

#include "engine/input/KeyCode.h"

#include <glm/vec2.hpp>

namespace engine {

enum class InputEventKind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    KeyCode key = KeyCode::None;  ///< for key events
    int pointerId = 0;            ///< for pointer events: 0 for the mouse, the finger id on a touch screen
    glm::vec2 position{0.0f};     ///< for pointer events, in screen pixels

    /// A key event.
    static InputEvent Key(KeyCode k, bool down) {
        InputEvent e;
        e.kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        e.key = k;
        return e;
    }
    /// A pointer event of the given kind at `at`.
    static InputEvent Pointer(InputEventKind k, glm::vec2 at, int id = 0) {
        InputEvent e;
        e.kind = k;
        e.position = at;
        e.pointerId = id;
        return e;
    }
};

}  // namespace engine
