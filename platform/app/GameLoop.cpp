#include "GameLoop.h"

#include "engine/drive/TestInput.h"
#include "engine/input/InputSystem.h"
#include "engine/web/WebSystem.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace facadia::app {

GameLoop::GameLoop(engine::World& world, engine::Ticks step, bool realtime, double limitSeconds)
    : _world(world),
      _step(step),
      _realtime(realtime),
      _limit(limitSeconds > 0 ? engine::SecondsToTicks(limitSeconds) : 0),
      _started(std::chrono::steady_clock::now()) {}

void GameLoop::Step() {
    if (_stepper) {
        if (_stopped || !_stepper()) {
            _stopped = true;
            return;
        }
    } else {
        KeepBehindTheNetwork();
        _world.Step();
    }
    ++_frames;
    for (auto& observer : _observers) observer();
    if (_realtime && !_stepper) {
        // Game time runs on whole steps; sleeping to the frame's wall-clock moment keeps the two
        // together without making game time depend on how long a frame took.
        std::this_thread::sleep_until(_started + std::chrono::microseconds(_frames * _step));
    }
}

void GameLoop::KeepBehindTheNetwork() {
    const auto* web = _world.GetSystem<engine::WebSystem>();
    if (_realtime || !web || web->AwaitedCount() == 0) {
        _networkWait.reset();
        return;
    }
    // A server answers in real time: game time spent waiting on it may not run ahead, or a wait
    // of thirty seconds would be over before a slow answer had a chance. Between frames the loop
    // sleeps, so the wait costs no CPU. Downloads the game does not wait for (the clips) leave
    // the clock alone.
    const engine::Ticks now = _world.Clock().now;
    if (!_networkWait) {
        _networkWait = NetworkWait{std::chrono::steady_clock::now(), now};
        return;
    }
    std::this_thread::sleep_until(_networkWait->since + std::chrono::microseconds(now + _step - _networkWait->gameTime));
}

// The limit is compared with the world's clock itself, not with time since this loop was made; a
// limit of 0 means none.
bool GameLoop::OutOfTime() const { return _limit > 0 && _world.Clock().now >= _limit; }

bool GameLoop::Ended() const { return _stopped || _world.QuitRequested() || OutOfTime(); }

bool GameLoop::Run(double seconds) {
    const engine::Ticks end = _world.Clock().now + engine::SecondsToTicks(seconds);
    while (_world.Clock().now < end) {
        if (Ended()) return false;
        Step();
    }
    return true;
}

bool GameLoop::RunUntil(const std::function<bool()>& done, double seconds) {
    const engine::Ticks end = _world.Clock().now + engine::SecondsToTicks(seconds);
    while (!done()) {
        // A condition that already holds costs no frame. When the run ends or time is up, `done`
        // is asked once more and its answer returned.
        if (Ended() || _world.Clock().now >= end) return done();
        Step();
    }
    return true;
}

void GameLoop::Pointer(engine::InputEventKind kind, glm::vec2 at) {
    engine::TestInput::Pointer(_world, kind, at, [this] { Step(); });
}

bool GameLoop::Press(std::string_view path, std::string& why) {
    return engine::TestInput::Press(_world, path, &why, [this] { Step(); });
}

void GameLoop::Swipe(glm::vec2 dir) { engine::TestInput::Swipe(_world, dir, [this] { Step(); }); }

void GameLoop::Drag(glm::vec2 from, glm::vec2 by) {
    const float length = std::sqrt(by.x * by.x + by.y * by.y);
    // Rounding up keeps each move within 20 pixels: a 50 pixel drag takes 3 moves of about 16.7. A
    // zero drag still sends one move.
    const int moves = std::max(1, static_cast<int>(std::ceil(length / 20.0f)));
    Pointer(engine::InputEventKind::PointerDown, from);
    for (int i = 1; i <= moves; ++i)
        Pointer(engine::InputEventKind::PointerMove, from + by * (static_cast<float>(i) / static_cast<float>(moves)));
    Pointer(engine::InputEventKind::PointerUp, from + by);
}

void GameLoop::Back() {
    engine::InputSystem& input = engine::InputSystem::Ensure(_world);
    input.Queue(engine::InputEvent::Key(engine::KeyCode::Escape, true));
    Step();
    input.Queue(engine::InputEvent::Key(engine::KeyCode::Escape, false));
    Step();
}

}  // namespace facadia::app
