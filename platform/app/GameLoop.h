#pragma once
// The frame loop of one `facadia` run: steps the world, paces it to the wall clock when asked
// (and always while a request the game waits for is out, so that game time never runs ahead of
// a server),
// stops at the game-time limit, and lets observers (the text drawing of the walls) look at every
// frame. Finger input goes through it too, so no frame escapes the observers or the pacing.

#include "engine/input/InputEvent.h"
#include "engine/time/Clock.h"
#include "engine/scene/World.h"

#include <glm/vec2.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace facadia::app {

class GameLoop {
public:
    /// A loop over `world`, whose clock adds `step` ticks a frame; `realtime` sleeps so that game
    /// time keeps pace with the wall clock; `limitSeconds` > 0 ends the run at that game time.
    GameLoop(engine::World& world, engine::Ticks step, bool realtime, double limitSeconds);

    engine::World& World() { return _world; }

    /// Runs one frame, then the observers.
    void Step();
    /// Calls `observer` after every frame.
    void AddObserver(std::function<void()> observer) { _observers.push_back(std::move(observer)); }
    /// Frames are run by `stepper` instead (the window's, which paces them itself); it returns
    /// false once it can run no more, which ends the loop.
    void SetStepper(std::function<bool()> stepper) { _stepper = std::move(stepper); }
    /// The game asked to quit, a quit signal arrived, the game-time limit passed, or the stepper
    /// stopped.
    bool Ended() const;
    /// The game-time limit passed.
    bool OutOfTime() const;

    /// Runs `seconds` of game time; false when the run ended first.
    bool Run(double seconds);
    /// Runs frames until `done` holds, for at most `seconds` of game time; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    /// Presses the widget at `path` as a finger would (engine::TestInput::Press); false with
    /// `why`, and nothing pressed, when no finger could reach it.
    bool Press(std::string_view path, std::string& why);
    /// One quick finger swipe across the middle of the screen in direction `dir`, drawn for the
    /// tuning's threshold (engine::TestInput::Swipe).
    void Swipe(glm::vec2 dir);
    /// A finger drag from `from` by `by` pixels, in moves of at most 20 pixels a frame.
    void Drag(glm::vec2 from, glm::vec2 by);
    /// The back key: down for a frame, then up for a frame.
    void Back();

private:
    struct NetworkWait {
        std::chrono::steady_clock::time_point since;
        engine::Ticks gameTime = 0;
    };

    void Pointer(engine::InputEventKind kind, glm::vec2 at);
    /// Sleeps before a frame as long as the frame would take game time past the real time spent
    /// waiting on the network.
    void KeepBehindTheNetwork();

    engine::World& _world;
    engine::Ticks _step;
    bool _realtime;
    engine::Ticks _limit;
    std::chrono::steady_clock::time_point _started;
    std::int64_t _frames = 0;
    std::vector<std::function<void()>> _observers;
    std::function<bool()> _stepper;
    bool _stopped = false;
    std::optional<NetworkWait> _networkWait;
};

}  // namespace facadia::app
