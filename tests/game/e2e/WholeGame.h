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
#include "support/GameDriver.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace facadia::test {

class WholeGame : public ::testing::Test, protected GameDriver {
protected:
    using GameDriver::Run;  // not the test's own Run
    // Slides take a few frames each at 10 ms.
    static constexpr engine::Ticks kStep = 10'000;

    WholeGame() {
        step = kStep;
        // An advert card whose countdown has ended is closed, as a patient player does.
        afterFrame = [this] { CloseEndedCard(); };
    }
    void TearDown() override { Stop(); }

    /// Starts a game with `options` (deaf to signals); its first frame has not run yet.
    void Launch(Manager::GameOptions options) {
        options.quitOnSignals = false;
        GameDriver::Launch(std::move(options));
    }
    /// Quits as the platform does when the player closes the game, and tears the game down.
    void QuitGame() {
        game->Quit();
        Stop();
    }
    /// Closes a card whose countdown has ended, keeping its title in `cards`.
    void CloseEndedCard() {
        engine::GameObject* close = world->GetScene().Find(kCardClose);
        if (!close || !close->ActiveInHierarchy()) return;
        const engine::GameObject* title = world->GetScene().Find("HouseAds/Card/Title");
        cards.push_back(title && title->GetComponent<engine::Text>() ? title->GetComponent<engine::Text>()->text : "");
        CloseCard();
    }

    /// The main view is up and done zooming in.
    bool MainShown() const {
        return Shown(&view->mainViewObject->gameObject()) && view->mainViewObject->transform().LocalScale().x == 1.0f;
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

    /// The titles of the advert cards closed, in order.
    std::vector<std::string> cards;
};

}  // namespace facadia::test
