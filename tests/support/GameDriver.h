#pragma once
// The one driver of whole-game tests, which every game fixture is built on: it starts a game
// through its owner, steps frames on the fixed clock, waits, presses widgets by path as a finger
// would (engine::TestInput), swipes, presses the back key, and deals with the house network's
// advert card.
//
// One rule for every wait: `RunUntil` runs frames until its condition holds; a wait that runs
// out is a test failure naming the game time it waited, and returns false (so `ASSERT_TRUE`
// stops there). The web answers come from the test's fake servers (support/FakeWebServer.h) in
// game time too, so no wait depends on the machine's speed.

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/ViewManager.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"

#include "sdk/ads/HouseAdNetwork.h"

#include "engine/drive/TestInput.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace facadia::test {

class GameDriver {
public:
    /// The advert card's close control, as the house network draws it.
    static constexpr const char* kCardClose = "HouseAds/Card/Close";

    /// Starts a game with `options` on this driver's step.
    void Launch(Manager::GameOptions options) {
        game.reset();
        options.step = step;
        game = std::make_unique<Manager::Game>(std::move(options));
        world = &game->World();
        network = game->HouseAds();
        app = Manager::ApplicationManager::instance;
        view = Manager::ViewManager::Instance;
        gm = Manager::GameManager::instance;
        ASSERT_TRUE(app && view && gm) << "the game did not build its managers";
    }
    /// Tears the game down.
    void Stop() {
        game.reset();
        world = nullptr;
        network = nullptr;
        app = nullptr;
        view = nullptr;
        gm = nullptr;
    }

    /// One frame, then what the fixture does after every frame (`afterFrame`).
    void Frame() {
        world->Step();
        if (afterFrame) afterFrame();
    }
    /// `seconds` of game time, frame by frame.
    void Run(double seconds) {
        for (std::int64_t i = 0, n = FramesFor(seconds, step); i < n; ++i) Frame();
    }
    /// Frames until `done` holds, for at most `seconds` of game time (the one failure rule above).
    template <class F>
    bool RunUntil(F done, double seconds = 30.0) {
        for (std::int64_t i = 0, n = FramesFor(seconds, step); i < n && !done(); ++i) Frame();
        if (done()) return true;
        ADD_FAILURE() << "still waiting after " << seconds << " s of game time";
        return false;
    }
    /// Frames until the tuning request has ended, for at most `seconds` of game time.
    bool AwaitTuning(double seconds = 30.0) {
        return RunUntil([this] { return app->ConfigFetchEnded(); }, seconds);
    }

    /// Presses the widget at `path` as a finger would, then runs a frame; a press no finger could
    /// make fails with the reason.
    ::testing::AssertionResult Press(const std::string& path) {
        std::string why;
        const bool pressed = engine::TestInput::Press(*world, path, &why);
        Frame();
        if (pressed) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }
    /// A finger could press the widget at `path` now (on the screen, nothing over it).
    bool Reachable(const std::string& path) const { return engine::TestInput::Reach(*world, path).has_value(); }
    /// One pointer event through the input system, and a frame.
    void Pointer(engine::InputEventKind kind, glm::vec2 at) {
        engine::InputSystem::Ensure(*world).Queue(engine::InputEvent::Pointer(kind, at));
        Frame();
    }
    /// One quick finger swipe 'U', 'D', 'L' or 'R' from the middle of the screen, as the
    /// tuning's threshold reads it (four frames).
    void Swipe(char dir) {
        const glm::vec2 d = dir == 'U' ? glm::vec2(0, 1) : dir == 'D' ? glm::vec2(0, -1)
                          : dir == 'L' ? glm::vec2(-1, 0) : glm::vec2(1, 0);
        engine::TestInput::Swipe(*world, d, [this] { Frame(); });
    }
    /// Presses the back key for one frame.
    void Back() {
        auto& input = engine::InputSystem::Ensure(*world);
        input.Queue(engine::InputEvent::Key(engine::KeyCode::Escape, true));
        Frame();
        input.Queue(engine::InputEvent::Key(engine::KeyCode::Escape, false));
        Frame();
    }

    /// Closes the advert card that is up; false when none is.
    bool CloseCard() { return engine::TestInput::Press(*world, kCardClose); }
    /// Waits for the advert card, lets its countdown end and closes it: a video watched to its
    /// reward.
    bool WatchVideo() {
        if (!RunUntil([] { return VextAd::ShowingAd(); }, 5.0)) return false;
        Run(network->settings.rewardedSeconds + 0.1);
        const bool closed = CloseCard();
        Frame();
        return closed;
    }

    /// Widget active in the scene.
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

    /// The frame step the game is launched on.
    engine::Ticks step = engine::FixedStepClock::kPlayStep;
    /// Run after every frame the driver steps (null: nothing).
    std::function<void()> afterFrame;

    std::unique_ptr<Manager::Game> game;
    engine::World* world = nullptr;
    ads::HouseAdNetwork* network = nullptr;
    Manager::ApplicationManager* app = nullptr;
    Manager::ViewManager* view = nullptr;
    Manager::GameManager* gm = nullptr;
};

}  // namespace facadia::test
