#pragma once
// Key state as game code reads it, from the current world's input system. Without an input
// system (or without a current world) every key reads as up.

#include "engine/input/KeyCode.h"

namespace engine {

class Input {
public:
    /// The key went down during this frame (true for exactly one frame per press).
    static bool GetKeyDown(KeyCode key);
    /// The key went up during this frame.
    static bool GetKeyUp(KeyCode key);
    /// The key is held down in this frame.
    static bool GetKey(KeyCode key);
};

}  // namespace engine
