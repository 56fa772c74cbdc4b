// The meta-game end to end, headless, on a data directory kept across restarts: a challenging
// level lost and retried through its menu, and an epic level's wheel spun twice, its gems spent
// in the shop on the sponge the next level uses.

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/RateUs.h"
#include "game/meta/RewardHandler.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/WOFHandler.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"
#include "game/puzzle/solver/Solver.h"
#include "game/puzzle/Wall.h"

#include "sdk/ads/HouseAdNetwork.h"

#include "engine/input/InputSystem.h"
#include "engine/input/TestInput.h"
#include "engine/scene/Scene.h"
#include "engine/world/World.h"
#include "support/FingerSwipe.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace facadia::test {
namespace {

using Manager::GameState;

class MetaEndToEndTest : public ::testing::Test {
protected:
    static constexpr engine::Ticks kStep = 10'000;

    void TearDown() override { game.reset(); }

    /// Starts a game on the test's data directory (the record prepared by `prepare` on the first
    /// start) and runs it to the main view.
    void Start() {
        game.reset();
        Manager::GameOptions options;
        options.dataDirectory = data.Path();
        options.configBaseAddress = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/";
        options.houseAds = "fill=0,latency=0.05";
        options.seed = 11;
        options.step = kStep;
        options.quitOnSignals = false;
        if (prepare) {
            options.steps.push_back({"prepare", std::string(Manager::Game::kStats), [this](Manager::Game&) {
                                         prepare(Config::Stats::Instance());
                                         Config::Stats::Save();
                                     }, nullptr});
        }
        game = std::make_unique<Manager::Game>(std::move(options));
        prepare = nullptr;
        world = &game->World();
        network = game->HouseAds();
        app = Manager::ApplicationManager::instance;
        view = Manager::ViewManager::Instance;
        gm = Manager::GameManager::instance;
        ASSERT_TRUE(app && view && gm && network);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!app->ConfigFetchEnded() && std::chrono::steady_clock::now() < giveUp) world->Step();
        ASSERT_TRUE(app->ConfigFetchEnded());
        ASSERT_TRUE(RunUntil([&] { return !view->CurrentTransition().IsActive() && MainShown(); }, 5.0));
    }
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
    /// One frame; an advert card whose countdown has ended is closed, as a patient player does.
    void Frame() {
        world->Step();
        engine::GameObject* close = world->GetScene().Find("HouseAds/Card/Close");
        if (close && close->ActiveInHierarchy()) engine::TestInput::Press(*world, "HouseAds/Card/Close");
    }
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    bool MainShown() const { return Shown(&view->mainViewObject->gameObject()) && view->mainViewObject->transform().LocalScale().x == 1.0f; }
    bool Press(const std::string& path) {
        const bool pressed = engine::TestInput::Press(*world, path);
        world->Step();
        return pressed;
    }
    static std::string PathOf(const engine::GameObject& object) {
        std::string path = object.name;
        for (const engine::Transform* t = object.transform().Parent(); t; t = t->Parent()) path = t->gameObject().name + "/" + path;
        return path;
    }
    void Pointer(engine::InputEventKind kind, glm::vec2 at) {
        engine::InputSystem::Ensure(*world).Queue(engine::InputEvent::Pointer(kind, at));
        Frame();
    }
    void Swipe(char dir) {
        FingerSwipe(dir, [this](engine::InputEventKind kind, glm::vec2 at) { Pointer(kind, at); });
    }
    /// Plays the started level's walls with the solver's slides until it is won.
    void WinStartedLevel() {
        ASSERT_TRUE(gm->CurrentLevel().has_value());
        const FacadiaEditor::Scripts::FacadiaLevel level = *gm->CurrentLevel();
        const std::size_t wins = app->Completions().size();
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(RunUntil([&] { return gm->CurrentSideIndex() == k && gm->state == GameState::Playing && !VextAd::ShowingAd(); }, 20.0))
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
    /// Slides the sponge round in circles until the move budget runs out and the offer opens.
    void SpendEveryMove() {
        const char dirs[] = {'L', 'R', 'U', 'D'};
        for (int i = 0; i < 400 && !Shown(view->extraMovementsPanel.Get()); ++i) {
            Swipe(dirs[i % 4]);
            ASSERT_TRUE(RunUntil([&] { return !gm->SpongeMoving() || Shown(view->extraMovementsPanel.Get()); }, 5.0))
                << "swipe " << i << " moves " << gm->remainingMovements << " state " << static_cast<int>(gm->state);
            ASSERT_TRUE(app->Completions().empty()) << "the sponge's circles won the level";
        }
        ASSERT_TRUE(Shown(view->extraMovementsPanel.Get()));
    }

    TempDir data;
    std::function<void(Config::Stats&)> prepare;
    std::unique_ptr<Manager::Game> game;
    engine::World* world = nullptr;
    ads::HouseAdNetwork* network = nullptr;
    Manager::ApplicationManager* app = nullptr;
    Manager::ViewManager* view = nullptr;
    Manager::GameManager* gm = nullptr;
};

TEST_F(MetaEndToEndTest, AChallengingLevelLostWithNoVideoIsRetriedWithItsFullBudgetAndLeftToItsMenu) {
    Start();
    ASSERT_TRUE(Press("Canvas/Main/Challenging"));
    const auto& buttons = Manager::ChallengingLevelsMenu::allChallengingLevelButtons;
    ASSERT_FALSE(buttons.empty());
    ASSERT_TRUE(Press(PathOf(buttons[0]->gameObject())));
    ASSERT_EQ(app->state, Manager::State::Playing);
    ASSERT_TRUE(Manager::GameManager::currentLevelIsChallenging);
    const int budget = gm->CurrentLevel()->totalAllowedMovements;
    ASSERT_GT(budget, 0);
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameState::Playing; }, 10.0));
    EXPECT_EQ(gm->remainingMovements, budget);

    // Out of moves: the offer. Its video finds none; the player gives up waiting.
    SpendEveryMove();
    ASSERT_TRUE(Press("Canvas/ExtraMovements/Video"));
    ASSERT_TRUE(RunUntil([&] { return Shown(view->thereIsNoAdText.Get()); }, 6.0)) << "no video fills";
    ASSERT_TRUE(Press("Canvas/RewardedVideoLoading/Window/Cancel"));
    ASSERT_TRUE(RunUntil([&] { return Shown(view->youLosePanel.Get()); }, 3.0)) << "Lose shows the lose panel";
    EXPECT_FALSE(Shown(view->rewardedVideoLoadingPanel.Get()));

    // Retry: the same level with the whole budget.
    ASSERT_TRUE(Press("Canvas/YouLose/Retry"));
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameState::Playing && !Shown(view->youLosePanel.Get()); }, 10.0));
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 1);
    EXPECT_EQ(gm->remainingMovements, budget);

    // Lost again, the offer left to time out; leaving shows the main view and the menu, with the
    // button above the progress in view (and locked).
    SpendEveryMove();
    ASSERT_TRUE(RunUntil([&] { return Shown(view->youLosePanel.Get()); }, 12.0));
    ASSERT_TRUE(Press("Canvas/YouLose/Leave"));
    ASSERT_TRUE(RunUntil([&] { return MainShown() && Shown(view->challenginLevelsMenu.Get()) && !view->CurrentTransition().IsActive(); }, 10.0));
    EXPECT_EQ(Config::Stats::Instance().currentChallengingLevel, 1) << "a lost level opens nothing";
    const auto* panel = Manager::ChallengingLevelsMenu::challengingMenuScrollPanel.Get();
    const float shownAt = panel->transform().InverseTransformPoint(buttons[1]->transform().Position()).y;
    EXPECT_LT(std::abs(shownAt), panel->Rect().height * 0.5f - 110.0f);
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_FALSE(buttons[1]->interactable);
}

TEST_F(MetaEndToEndTest, AnEpicWinsWheelGemsBuyTheSpongeTheNextLevelUsesAndARestartKeepsIt) {
    // At the first epic building, every reward sponge owned so that both spins give gems.
    prepare = [](Config::Stats& stats) {
        stats.currentLevel = 10;
        stats.gemCount = 0;
        for (const auto& s : Config::GlobalConfig::Shop().GetRewardSpongeList()) stats.unlockedSponges.push_back(s.id);
    };
    Start();
    ASSERT_EQ(gm->CurrentLevel()->type, FacadiaEditor::Scripts::BuildingType::Epic);
    ASSERT_TRUE(Press("Canvas/Main/Play"));
    WinStartedLevel();
    Manager::WOFHandler* wheel = view->wof.Get();
    ASSERT_TRUE(RunUntil([&] { return Shown(&wheel->spinBtn->gameObject()) && view->winObject->transform().LocalScale().x == 1.0f; }, 5.0));
    if (Manager::RateUs* prompt = Manager::RateUs::Instance) prompt->Hide();

    // The first spin; a video is ready for the spin again.
    network->settings.fillRate = 1.0;
    ASSERT_TRUE(Press(PathOf(wheel->spinBtn->gameObject())));
    ASSERT_TRUE(RunUntil([&] { return Shown(&wheel->spinAgainBtn->gameObject()); }, 15.0)) << "the offer after the decision";
    const int first = wheel->SelectedReward();
    const int firstPrize = Manager::WOFHandler::Prize(first);
    EXPECT_TRUE(RunUntil([&] { return app->Gem() == firstPrize; }, 5.0)) << "counted in: " << app->Gem();

    // The video watched: the second spin skips the first slot; its gems come in with the main view.
    ASSERT_TRUE(Press(PathOf(wheel->spinAgainBtn->gameObject())));
    ASSERT_TRUE(RunUntil([&] { return wheel->rewards[static_cast<std::size_t>(first)]->IsSelected(); }, 10.0));
    ASSERT_TRUE(RunUntil([&] { return MainShown() && !view->CurrentTransition().IsActive(); }, 20.0));
    const int second = wheel->SelectedReward();
    EXPECT_NE(second, first);
    const int gems = firstPrize + Manager::WOFHandler::Prize(second);
    EXPECT_EQ(app->Gem(), gems);
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 11);

    // The shop: a purchase at 50 (one buyable sponge owned).
    ASSERT_TRUE(Press("Canvas/Main/Shop"));
    ASSERT_EQ(Manager::SpongeMenu::CalculateUnlockPrice(), 50);
    const std::string before = Config::Stats::Instance().selectedSpongeId;
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Buy"));
    const std::string bought = Config::Stats::Instance().selectedSpongeId;
    ASSERT_NE(bought, before);
    EXPECT_EQ(app->Gem(), gems - 50);
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Close"));

    // The next level is played with the new sponge.
    ASSERT_TRUE(Press("Canvas/Main/Play"));
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameState::Playing; }, 10.0));
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 11);
    engine::GameObject* skins = gm->sponge->spongeParent.Get();
    ASSERT_TRUE(skins && skins->transform().ChildCount() == 1);
    EXPECT_EQ(skins->transform().GetChild(0).gameObject().name, bought);

    // Closed and started again: all of it kept.
    QuitGame();
    Start();
    const Config::Stats& stats = Config::Stats::Instance();
    EXPECT_EQ(stats.gemCount, gems - 50);
    EXPECT_EQ(app->Gem(), gems - 50);
    EXPECT_EQ(stats.selectedSpongeId, bought);
    EXPECT_NE(std::find(stats.unlockedSponges.begin(), stats.unlockedSponges.end(), bought), stats.unlockedSponges.end());
    EXPECT_EQ(stats.currentLevel, 11);
    Manager::SpongeMenu* shop = Manager::SpongeMenu::instance;
    ASSERT_TRUE(shop->selectedSponge);
    EXPECT_EQ(shop->selectedSponge->Id(), bought);
    EXPECT_EQ(shop->unlockPrice->text, "100");
}

}  // namespace
}  // namespace facadia::test
