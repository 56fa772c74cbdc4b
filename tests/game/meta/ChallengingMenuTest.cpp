// The challenging-levels menu: the grid built on the first frame from the saved progress, its
// locked / open / done buttons, the scroll, opening the next button, and levels that ask for a
// rewarded video first.

#include "game/meta/MetaFixture.h"

#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/ChallengingMenuItems.h"

#include "engine/resources/Resources.h"

#include <cmath>

namespace facadia::test {
namespace {

using Manager::ChallengingLevelsMenu;
using Manager::ChallengingMenuItems;

class ChallengingMenuTest : public MetaFixture {
protected:
    void BeforeBuild() override {
        extraSteps.push_back({"progress", std::string(Manager::Game::kStats),
                              [this](Manager::Game&) {
                                  Config::Stats::Instance().currentChallengingLevel = progress;
                                  Config::Stats::Save();
                              }, nullptr});
    }
    static engine::Button& ButtonOf(int level) {
        return *ChallengingLevelsMenu::allChallengingLevelButtons[static_cast<std::size_t>(level - 1)].Get();
    }
    static bool Ticked(int level) { return ButtonOf(level).transform().GetChild(0).gameObject().ActiveSelf(); }
    static bool Numbered(int level) { return ButtonOf(level).transform().GetChild(1).gameObject().ActiveSelf(); }
    static std::string Label(int level) {
        return ButtonOf(level).transform().GetChild(1).gameObject().GetComponent<engine::Text>()->text;
    }
    /// Where a button sits in the scroll panel's own space.
    static glm::vec3 InPanel(const engine::Button& button) {
        return ChallengingLevelsMenu::challengingMenuScrollPanel->transform().InverseTransformPoint(button.transform().Position());
    }
    /// Every button wholly inside the scroll panel, and the grid from its first row: the
    /// shipped levels fit the panel, so the scroll to the player's place leaves them all in view.
    static void ExpectTheWholeGridInView() {
        const auto* panel = ChallengingLevelsMenu::challengingMenuScrollPanel.Get();
        const glm::vec2 half = panel->Rect().Size() * 0.5f;
        for (int level = 1; level <= Count(); ++level) {
            const engine::RectTransform& rect = *ButtonOf(level).gameObject().GetComponent<engine::RectTransform>();
            const glm::vec2 size = rect.Rect().Size() * 0.5f;
            const glm::vec3 at = InPanel(ButtonOf(level));
            EXPECT_TRUE(std::abs(at.x) + size.x <= half.x + 0.5f && std::abs(at.y) + size.y <= half.y + 0.5f)
                << "level " << level << " at " << at.x << "," << at.y;
        }
        EXPECT_NEAR(ChallengingLevelsMenu::gridView->AnchoredPosition().y, 0.0f, 0.5f);
    }
    /// "locked", "open" or "done", as the player sees the button.
    static std::string State(int level) {
        const engine::Button& b = ButtonOf(level);
        if (!b.interactable) return Numbered(level) || Ticked(level) ? "broken" : "locked";
        if (!Numbered(level)) return "broken";
        return Ticked(level) ? "done" : "open";
    }
    static int Count() { return static_cast<int>(ChallengingLevelsMenu::allChallengingLevelButtons.size()); }

    int progress = 4;
};

TEST_F(ChallengingMenuTest, ProgressFourShowsThreeDoneOneOpenAndTheRestLockedAndScrollsToLevelFive) {
    ASSERT_EQ(Count(), 20) << "one button per shipped challenging level, built at start";
    for (int level = 1; level <= Count(); ++level) {
        const char* expected = level < 4 ? "done" : level == 4 ? "open" : "locked";
        EXPECT_EQ(State(level), expected) << "level " << level;
        EXPECT_EQ(ButtonOf(level).gameObject().GetComponent<ChallengingMenuItems>()->levelId, level);
    }
    EXPECT_EQ(Label(3), "3");
    const auto adIcon = engine::Resources::Load<engine::Sprite>(ChallengingLevelsMenu::kRequireAdIconPicture);
    const auto plainIcon = engine::Resources::Load<engine::Sprite>(ChallengingLevelsMenu::kDefaultIconPicture);
    EXPECT_EQ(ButtonOf(4).gameObject().GetComponent<engine::Image>()->sprite, adIcon) << "level 4 asks for a video";
    EXPECT_EQ(ButtonOf(3).gameObject().GetComponent<engine::Image>()->sprite, plainIcon);
    EXPECT_TRUE(ButtonOf(4).gameObject().GetComponent<ChallengingMenuItems>()->requireAd);

    // The main screen's control opens the menu; the close control closes it. The scroll to
    // level 5's button would leave the first row above the panel and a gap below the last: the
    // grid stays within its limits, so every level is in view.
    ASSERT_TRUE(Press("Canvas/Main/Challenging"));
    ASSERT_TRUE(Shown(view->challenginLevelsMenu.Get()));
    ExpectTheWholeGridInView();
    ASSERT_TRUE(Press("Canvas/ChallengingLevelsMenu/Panel/Close"));
    EXPECT_FALSE(Shown(view->challenginLevelsMenu.Get()));
    // Shown again (the grid scrolled already), the same place.
    ASSERT_TRUE(Press("Canvas/Main/Challenging"));
    ExpectTheWholeGridInView();
    view->HideChallengingLevelsMenu();

    // A locked button takes no press.
    view->ShowChallengingLevelsMenu();
    const int before = Manager::GameManager::_currentLevelNum;
    PressWidget(ButtonOf(6));
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, before);
    EXPECT_EQ(gm->state, Manager::GameState::NotPlaying);
}

TEST_F(ChallengingMenuTest, EnableButtonAtTheEndOfTheListOpensTheLastAndThenOnlyTicks) {
    const int n = Count();
    Config::Stats::Instance().currentChallengingLevel = n;
    ChallengingLevelsMenu::EnableButton(n);
    EXPECT_EQ(State(n), "open");
    EXPECT_TRUE(Ticked(n - 1));
    Config::Stats::Instance().currentChallengingLevel = n + 1;
    ChallengingLevelsMenu::EnableButton(n + 1);
    EXPECT_EQ(State(n), "done");

    // Progress past the last button: the menu scrolls to its last button, which is in view.
    view->ShowChallengingLevelsMenu();
    Run(0.1);
    ExpectTheWholeGridInView();
}

TEST_F(ChallengingMenuTest, APlainLevelStartsAtOnceAndClosesTheMenu) {
    view->ShowChallengingLevelsMenu();
    ASSERT_TRUE(PressWidget(ButtonOf(3)));
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 3);
    EXPECT_TRUE(Manager::GameManager::currentLevelIsChallenging);
    EXPECT_EQ(app->state, Manager::State::Playing);
    EXPECT_FALSE(Shown(view->challenginLevelsMenu.Get()));
}

TEST_F(ChallengingMenuTest, ALevelThatAsksForAVideoStartsOnlyAfterOneWatchedToItsReward) {
    view->ShowChallengingLevelsMenu();
    const int before = Manager::GameManager::_currentLevelNum;
    // No video fills: the notice, no level, the menu stays.
    ASSERT_TRUE(PressWidget(ButtonOf(4)));
    EXPECT_TRUE(Shown(view->rewardedVideoLoadingPanel.Get()));
    Run(0.5);
    EXPECT_TRUE(Shown(view->thereIsNoAdText.Get()));
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, before);
    EXPECT_TRUE(Shown(view->challenginLevelsMenu.Get()));
    view->HideRewardedVideoLoadingPanel();

    // A video closed before its reward: still no level.
    network->settings.fillRate = 1.0;
    network->settings.earlyClose = true;
    ASSERT_TRUE(PressWidget(ButtonOf(4)));
    ASSERT_TRUE(RunUntil([] { return VextAd::ShowingAd(); }, 5.0));
    Run(1.0);
    ASSERT_TRUE(Press("HouseAds/Card/Close"));
    Run(0.5);
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, before);
    EXPECT_NE(gm->state, Manager::GameState::Playing);
    EXPECT_TRUE(Shown(view->challenginLevelsMenu.Get()));
    view->HideRewardedVideoLoadingPanel();

    // Watched to its reward: level 4 starts and the menu closes.
    network->settings.earlyClose = false;
    ASSERT_TRUE(PressWidget(ButtonOf(4)));
    ASSERT_TRUE(WatchVideo());
    Run(0.5);
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 4);
    EXPECT_TRUE(Manager::GameManager::currentLevelIsChallenging);
    EXPECT_EQ(app->state, Manager::State::Playing);
    EXPECT_FALSE(Shown(view->challenginLevelsMenu.Get()));
}

}  // namespace
}  // namespace facadia::test
