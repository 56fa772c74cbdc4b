#pragma once
// Where raw input comes from: the desktop window, a phone's touch screen, or nothing at all.
// The input system polls its source once per frame, in the Input phase.

#include "engine/input/InputEvent.h"

#include <vector>

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends every event that arrived since the last poll, oldest first.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

/// No device: never reports anything (tests and headless runs queue events on the input system).
class NullInputSource final : public InputSource {
public:
    void Poll(std::vector<InputEvent>& /*out*/) override {}
};

}  // namespace engine
