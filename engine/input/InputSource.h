#pragma once
// Where raw input comes from: the desktop window, a phone's touch screen, or nothing at all.
// The input system polls its source once per frame, in the Input phase.

#include "engine/input/InputEvent.h"

#include <cstddef>
#include <utility>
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

/// A fixed script: the events of one frame per poll, then nothing (scripted demos and tests).
class ScriptedInputSource final : public InputSource {
public:
    explicit ScriptedInputSource(std::vector<std::vector<InputEvent>> frames) : _frames(std::move(frames)) {}
    void Poll(std::vector<InputEvent>& out) override {
        if (_next < _frames.size()) out.insert(out.end(), _frames[_next].begin(), _frames[_next].end());
        ++_next;
    }
    /// Every frame of the script has been polled.
    bool Finished() const { return _next >= _frames.size(); }

private:
    std::vector<std::vector<InputEvent>> _frames;
    std::size_t _next = 0;
};

}  // namespace engine
