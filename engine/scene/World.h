#pragma once
// The world: the one object that owns a running game — its scene, clock, routines, delayed calls
// and frame systems — and runs the frame.
//
// The frame, in order (`FramePhase`):
//   1. the clock advances: game time, frame time and frame count are those of the new frame;
//   2. Input systems: input events, finished web transfers;
//   3. Start of components that are active and enabled and have not started;
//   4. Update of every started, active, enabled component;
//   5. routines whose wait is over (a routine started earlier in this frame waits for the next);
//   6. delayed calls that fell due (those made in this phase wait for the next frame);
//   7. Tweens systems;
//   8. Late systems;
//   9. destruction asked for during the frame.
// "0.5 s later" therefore means the first frame whose game time is at least 0.5 s after the
// current one; at a 1 ms step that is exactly 500 frames on.
//
// Only one world is current at a time (the newest); tearing it down destroys everything it made,
// calling OnDestroy, and leaves nothing behind.
//
// A bare world knows nothing of the preference store or of signals: whoever owns the running
// game adds those systems (PrefsFlushSystem, QuitOnSignalSystem).

#include "engine/routine/DelayedCalls.h"
#include "engine/routine/Routines.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/scene/FrameSystem.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class World {
public:
    /// A world on the given clock; by default the fixed-step clock at the play step.
    explicit World(std::unique_ptr<FrameClock> clock = nullptr);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    /// The newest world still alive, or null.
    static World* Current();

    Scene& GetScene() { return _scene; }
    Routines& GetRoutines() { return _routines; }
    DelayedCalls& GetDelayedCalls() { return _delayed; }
    const GameTime& Clock() const { return _time; }

    /// Adds a system to an open phase (Input, Tweens or Late); the world owns it.
    template <class T, class... Args>
    T& AddSystem(FramePhase phase, Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        AddSystem(phase, std::move(system));
        return ref;
    }
    void AddSystem(FramePhase phase, std::unique_ptr<FrameSystem> system);
    /// The first system of type T, or null.
    template <class T>
    T* GetSystem() const {
        for (auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
        return nullptr;
    }

    /// Runs one frame.
    void Step();
    /// Runs `count` frames.
    void RunFrames(std::int64_t count);
    /// Runs frames until game time has advanced by at least `seconds`.
    void RunFor(double seconds);

    /// The application went to the background (true) or came back (false).
    void Pause(bool paused);
    /// Tells everything the application quits, and asks the main loop to end.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

private:
    struct Entry {
        FramePhase phase;
        std::unique_ptr<FrameSystem> system;
    };
    void RunPhase(FramePhase phase);

    std::unique_ptr<FrameClock> _clock;
    GameTime _time;
    Routines _routines;
    DelayedCalls _delayed;
    std::vector<Entry> _systems;
    Scene _scene{*this};  // last: torn down first, while routines and systems still exist
    World* _previous = nullptr;
    bool _quitRequested = false;
};

}  // namespace engine
