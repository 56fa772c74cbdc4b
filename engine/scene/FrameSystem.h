#pragma once
// Engine modules that take part in the frame (input, web transfers, tweens, layout) plug in as
// systems on one of the world's open phases, and hear the application's pause and quit after the
// scene's components have.

namespace engine {

/// The phases of one frame, in order. Only Input, Tweens and Late take systems; the others are
/// the world's own.
enum class FramePhase {
    Input,         // pointer and key events, finished web transfers
    Start,         // Start of components that have not started yet
    Update,        // Update of every active, enabled component
    Routines,      // routines whose wait is over
    DelayedCalls,  // delayed calls that fell due
    Tweens,        // tweens and sequences, on game time
    Late,          // work that needs this frame's final values (layout, drawing lists)
    EndOfFrame,    // destruction asked for during the frame
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnFrame() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
};

}  // namespace engine
