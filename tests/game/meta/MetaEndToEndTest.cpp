// The meta-game end to end, headless, on a data directory kept across restarts: a challenging
// level lost and retried through its menu, and an epic level's wheel spun twice, its gems spent
// in the shop on the sponge the next level uses.

#include "game/e2e/WholeGame.h"

#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/RateUs.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/WOFHandler.h"

#include "sdk/ads/HouseAdNetwork.h"

#include "support/FakeWebServer.h"
#include "support/TempDir.h"

#include <cmath>
#include <functional>

namespace facadia::test {
namespace {

using Manager::GameState;

class MetaEndToEndTest : public WholeGame {
protected:
    /// Starts a game on the test's data directory (the record prepared by `prepare` on the first
    /// start) and runs it to the main view.
    void Start() {
        Manager::GameOptions options;
        options.dataDirectory = data.Path();
        options.configBaseAddress = FakeWebNetwork::RefusedUrl("/");
        options.houseAds = "fill=0,latency=0.05";
        options.seed = 11;
        if (prepare) {
            options.steps.push_back({"prepare", std::string(Manager::Game::kStats), [this](Manager::Game&) {
                                         prepare(Config::Stats::Instance());
                                         Config::Stats::Save();
                                     }, nullptr});
        }
        Launch(std::move(options));
        prepare = nullptr;
        if (HasFatalFailure()) return;
        network = game->HouseAds();
        ASSERT_TRUE(network);
        AwaitTuning();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([&] { return !view->CurrentTransition().IsActive() && MainShown(); }, 5.0));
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

    FakeWebNetwork web;  // no tuning server: its address is refused
    TempDir data;
    std::function<void(Config::Stats&)> prepare;
    ads::HouseAdNetwork* network = nullptr;
};

TEST_F(MetaEndToEndTest, AChallengingLevelLostWithNoVideoIsRetriedWithItsFullBudgetAndLeftToItsMenu) {
    Start();
    ASSERT_TRUE(Press("Canvas/Main/Challenging"));
    const auto& buttons = Manager::ChallengingLevelsMenu::allChallengingLevelButtons;
    ASSERT_FALSE(buttons.empty());
    ASSERT_TRUE(Press(buttons[0]->gameObject().Path()));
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
    ASSERT_TRUE(Press(wheel->spinBtn->gameObject().Path()));
    ASSERT_TRUE(RunUntil([&] { return Shown(&wheel->spinAgainBtn->gameObject()); }, 15.0)) << "the offer after the decision";
    const int first = wheel->SelectedReward();
    const int firstPrize = Manager::WOFHandler::Prize(first);
    EXPECT_TRUE(RunUntil([&] { return app->Gem() == firstPrize; }, 5.0)) << "counted in: " << app->Gem();

    // The video watched: the second spin skips the first slot; its gems come in with the main view.
    ASSERT_TRUE(Press(wheel->spinAgainBtn->gameObject().Path()));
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
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Page1/Buy"));
    const std::string bought = Config::Stats::Instance().selectedSpongeId;
    ASSERT_NE(bought, before);
    EXPECT_EQ(app->Gem(), gems - 50);
    // The new sponge is revealed over the shop; a tap sends the reveal away.
    ASSERT_TRUE(Press("Canvas/SpongeReveal"));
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
