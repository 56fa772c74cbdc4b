// The screens the puzzle drives, on the widgets of the built scene.

#include "game/puzzle/PuzzleFixture.h"

#include "engine/input/TestInput.h"

namespace facadia::test {
namespace {

using FacadiaEditor::Scripts::BuildingType;

class ViewManagerTest : public PuzzleFixture {};

TEST_F(ViewManagerTest, TheExtraMovesOfferFillsItsRingAndGivesWayToTheLosePanel) {
    view->ShowExtraMovementsPanel();
    EXPECT_TRUE(view->extraMovementsPanel->ActiveSelf());
    Run(2.5);
    EXPECT_NEAR(view->extraMovementsFillImage->FillAmount(), 0.5f, 0.02f);
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
    Run(2.6);
    EXPECT_TRUE(view->youLosePanel->ActiveSelf());
    EXPECT_FALSE(view->extraMovementsPanel->ActiveSelf());
    EXPECT_EQ(view->extraMovementsFillImage->FillAmount(), 0.0f);
}

TEST_F(ViewManagerTest, HidingTheOfferInTimeCancelsTheLosePanel) {
    view->ShowExtraMovementsPanel();
    Run(4.0);
    view->HideExtraMovementsPanel();
    Run(3.0);
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
    EXPECT_FALSE(view->extraMovementsPanel->ActiveSelf());
}

TEST_F(ViewManagerTest, TheCancelControlOfTheWaitingPanel) {
    auto& cancel = *view->rewardedVideoRequestCancellationButton;
    // Alone, the panel makes it usable after the maximum wait.
    view->ShowRewardedVideoLoadingPanel();
    EXPECT_FALSE(cancel.interactable);
    Run(4.9);
    EXPECT_FALSE(cancel.interactable);
    Run(0.2);
    EXPECT_TRUE(cancel.interactable);
    // Only if the panel is still shown then.
    view->HideRewardedVideoLoadingPanel();
    EXPECT_FALSE(cancel.interactable);
    view->ShowRewardedVideoLoadingPanel();
    view->HideRewardedVideoLoadingPanel();
    Run(5.1);
    EXPECT_FALSE(cancel.interactable);
    // The no-ad notice makes it usable at once.
    view->ShowThereIsNoAdText();
    EXPECT_TRUE(cancel.interactable);
    EXPECT_TRUE(view->thereIsNoAdText->ActiveSelf());
    EXPECT_TRUE(view->rewardedVideoLoadingPanel->ActiveSelf());
}

TEST_F(ViewManagerTest, CaptionsAndBadge) {
    Config::Stats::Instance().currentChallengingLevel = 4;
    Config::Stats::Instance().currentLevel = 12;
    view->UpdateLevelText(true);
    EXPECT_EQ(view->levelText->text, "challenge 4");
    view->UpdateLevelText();
    EXPECT_EQ(view->levelText->text, "Level 12");

    view->ShowBuildingType(BuildingType::Epic);
    EXPECT_TRUE(view->buildingTypeImage->gameObject().ActiveSelf());
    EXPECT_EQ(view->buildingTypeImage->sprite, view->epicBuildingSprite);
    EXPECT_EQ(view->buildingTypeText->text, "Epic");
    view->ShowBuildingType(BuildingType::Rare);
    EXPECT_EQ(view->buildingTypeImage->sprite, view->rareBuildingSprite);
    EXPECT_EQ(view->buildingTypeText->text, "Rare");
}

TEST_F(ViewManagerTest, ARareLevelShowsItsBadgeWhenItStarts) {
    WriteLevel("Levels_0", 1, LevelJson({Plain(2, 1), Plain(2, 1), Plain(2, 1), Plain(2, 1)}, 0, 1));
    gm->Init(1, false);
    EXPECT_FALSE(view->buildingTypeImage->gameObject().ActiveSelf());
    Begin();
    EXPECT_TRUE(view->buildingTypeImage->gameObject().ActiveSelf());
    EXPECT_EQ(view->buildingTypeText->text, "Rare");
}

TEST_F(ViewManagerTest, TheTransitionRunsItsActionWhileTheCurtainCoversTheScreen) {
    float curtainAtAction = -1.0f;
    engine::Transform& curtain = view->transition->transform();
    view->ShowTransition([&] { curtainAtAction = curtain.LocalPosition().y; }, 0.5f);
    EXPECT_TRUE(view->transition->ActiveSelf());
    EXPECT_FLOAT_EQ(curtain.LocalPosition().y, 4000.0f) << "off screen while it waits";
    Run(1.45);
    EXPECT_EQ(curtainAtAction, -1.0f);
    Run(0.1);
    EXPECT_FLOAT_EQ(curtainAtAction, 0.0f);
    Run(1.4);
    EXPECT_FLOAT_EQ(curtain.LocalPosition().y, -4000.0f);
    EXPECT_TRUE(view->transition->ActiveSelf()) << "parked, not hidden";
}

TEST_F(ViewManagerTest, TheSkipWallButtonPaintsTheWallWhenAnAdvertIsWatched) {
    WriteLevel("Levels_0", 1, LevelJson({Plain(3, 2), Plain(3, 2), Plain(3, 2), Plain(3, 2)}));
    gm->Init(1, false);
    Begin();
    view->ShowSkipSideButton();
    network->settings.fillRate = 1.0;
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Hud/SkipSide"));
    Run(0.2);
    EXPECT_FALSE(view->rewardedVideoLoadingPanel->ActiveSelf()) << "the advert is on screen";
    ASSERT_TRUE(CloseAd());
    Run(0.2);
    EXPECT_TRUE(Side(0).unpaintedCells.empty());
    EXPECT_EQ(gm->PaintedCells(), 6);
}

}  // namespace
}  // namespace facadia::test
