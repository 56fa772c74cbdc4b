#pragma once
// A whole game driven headless as a player drives it: started on a data directory and run until
// its tuning request has ended, stepped frame by frame (an advert card whose countdown has ended
// is closed, as a patient player does), widgets pressed by path, fingers swiped, and the started
// level won with the solver's slides.

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/ViewManager.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"
#include "game/services/VextAd.h"

#include "engine/input/InputSystem.h"
#include "engine/drive/TestInput.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/scene/World.h"
#include "support/FingerSwipe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace facadia::test {

class WholeGame : public ::testing::Test {
protected:
    // Slides take a few frames each at 10 ms.
    static constexpr engine::Ticks kStep = 10'000;

    void TearDown() override { game.reset(); }

    /// Starts a game with `options` (stepped by `kStep`, deaf to signals); its first frame has
    /// not run yet.
    void Launch(Manager::GameOptions options) {
        game.reset();
        options.step = kStep;
        options.quitOnSignals = false;
        game = std::make_unique<Manager::Game>(std::move(options));
        world = &game->World();
        app = Manager::ApplicationManager::instance;
        view = Manager::ViewManager::Instance;
        gm = Manager::GameManager::instance;
        ASSERT_TRUE(app && view && gm);
    }
    /// Runs the game until its tuning request has ended.
    void AwaitTuning() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!app->ConfigFetchEnded() && std::chrono::steady_clock::now() < giveUp) world->Step();
        ASSERT_TRUE(app->ConfigFetchEnded());
    }
    /// Quits as the platform does when the player closes the game, and tears the game down.
    void QuitGame() {
        game->Quit();
        game.reset();
    }

    template <class F>
    bool RunUntil(F done, double seconds) {
        for (std::int64_t i = 0, n = FramesFor(seconds, kStep); i < n && !done(); ++i) Frame();
        return done();
    }
    void Run(double seconds) { RunUntil([] { return false; }, seconds); }
    /// One frame; an advert card whose countdown has ended is closed, its title kept in `cards`.
    void Frame() {
        world->Step();
        engine::GameObject* close = world->GetScene().Find("HouseAds/Card/Close");
        if (!close || !close->ActiveInHierarchy()) return;
        const engine::GameObject* title = world->GetScene().Find("HouseAds/Card/Title");
        cards.push_back(title && title->GetComponent<engine::Text>() ? title->GetComponent<engine::Text>()->text : "");
        engine::TestInput::Press(*world, "HouseAds/Card/Close");
    }

    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    /// The main view is up and done zooming in.
    bool MainShown() const {
        return Shown(&view->mainViewObject->gameObject()) && view->mainViewObject->transform().LocalScale().x == 1.0f;
    }
    /// A finger could press the widget at `path` now (on the screen, nothing over it).
    bool Reachable(const std::string& path) const { return engine::TestInput::Reach(*world, path).has_value(); }
    /// Presses the widget at `path` as a finger would, then runs a frame; a press no finger could
    /// make fails the test with the reason.
    ::testing::AssertionResult Press(const std::string& path) {
        std::string why;
        const bool pressed = engine::TestInput::Press(*world, path, &why);
        world->Step();
        if (pressed) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }

    void Pointer(engine::InputEventKind kind, glm::vec2 at) {
        engine::InputSystem::Ensure(*world).Queue(engine::InputEvent::Pointer(kind, at));
        Frame();
    }
    void Swipe(char dir) {
        FingerSwipe(dir, [this](engine::InputEventKind kind, glm::vec2 at) { Pointer(kind, at); });
    }
    /// Plays every wall of the started level with the solver's slides until the win is recorded.
    void WinStartedLevel() {
        ASSERT_TRUE(gm->CurrentLevel().has_value());
        const FacadiaEditor::Scripts::FacadiaLevel level = *gm->CurrentLevel();
        const std::size_t wins = app->Completions().size();
        for (int k = 0; k < 4; ++k) {
            // An interstitial between walls covers the wall until it is closed.
            ASSERT_TRUE(RunUntil([&] { return gm->CurrentSideIndex() == k && gm->state == Manager::GameState::Playing &&
                                              !VextAd::ShowingAd(); },
                                 20.0))
                << "wall " << k;
            const Building::Solution solution = Building::Solver(Building::Wall::FromSide(level.sides[static_cast<std::size_t>(k)])).Solve();
            ASSERT_TRUE(solution.Solved());
            for (char dir : solution.moves) {
                Swipe(dir);
                ASSERT_TRUE(RunUntil([&] { return !gm->SpongeMoving(); }, 5.0));
            }
        }
        ASSERT_TRUE(RunUntil([&] { return app->Completions().size() == wins + 1; }, 30.0)) << "the level is won";
    }

    std::unique_ptr<Manager::Game> game;
    engine::World* world = nullptr;
    Manager::ApplicationManager* app = nullptr;
    Manager::ViewManager* view = nullptr;
    Manager::GameManager* gm = nullptr;
    /// The titles of the advert cards closed, in order.
    std::vector<std::string> cards;
};

}  // namespace facadia::test
