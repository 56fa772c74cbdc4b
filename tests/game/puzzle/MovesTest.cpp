// The move budget of challenging levels, the extra-moves offer, losing and retrying, gems carried
// to the next win, and the win sequence.

#include "PuzzleFixture.h"

#include "engine/fx/TextMesh.h"
#include "engine/drive/TestInput.h"
#include "engine/tween/Tween.h"

#include <glm/gtc/epsilon.hpp>

namespace facadia::test {
namespace {

using Manager::GameState;

// Reads the budget as the player sees it, from the counter's text. Tests use Move alone when a
// swipe should be refused or go nowhere, and Slide when the sponge should travel and come to rest
// before the next check.
class MovesTest : public PuzzleFixture {
protected:
    /// The number the floating counter shows, or "" without a counter.
    std::string Counter() const {
        engine::GameObject* counter = gm->movementsCounter.Get();
        // A counter already marked for destruction counts as gone, though its object may still be
        // reachable.
        if (!counter || counter->IsDestroying()) return "";
        auto* text = counter->GetComponentInChildren<engine::TextMesh>(true);
        // The question mark keeps a counter that lost its text apart from no counter at all.
        return text ? text->text : "?";
    }
    void Slide(char dir) {
        Move(dir);
        Settle();
    }
};

// Slides here run from edge to edge: R, U, L take the sponge from (0, 0) through (2, 0) and (2, 2)
// to (0, 2), so a small budget runs out before a wall is finished.
const std::vector<Picture> kRoomy{Plain(3, 3), Plain(3, 3), Plain(3, 3), Plain(3, 3)};

TEST_F(MovesTest, ABudgetOfThreeAllowsThreeSlidesThenStopsPlayAndOpensTheOfferWithTheCounterAtZero) {
    PlayChallenging(kRoomy, 3);
    EXPECT_TRUE(Manager::GameManager::challenginglevelIsRuning);
    EXPECT_EQ(Counter(), "3");
    Slide('R');
    EXPECT_EQ(Counter(), "2");
    Slide('U');
    EXPECT_EQ(Counter(), "1");
    Slide('L');
    EXPECT_EQ(Counter(), "0");
    // Spending the last move does not end play; only the next swipe that would need a move opens
    // the offer.
    EXPECT_EQ(gm->state, GameState::Playing);
    Move('D');
    EXPECT_EQ(Counter(), "0") << "the refused slide leaves the wall saying 0, never -1";
    EXPECT_EQ(gm->state, GameState::NotPlaying);
    EXPECT_TRUE(view->extraMovementsPanel->ActiveSelf());
    // Gives a wrongly accepted slide time to show itself. Going down from (0, 2) it would first
    // paint (0, 1), the cell checked below.
    Settle(0.05);
    EXPECT_EQ(SpongeAt(), glm::ivec2(0, 2)) << "the refused slide does not happen";
    EXPECT_FALSE(Side(0).CellAt(0, 1).isPainted());
    EXPECT_FALSE(gm->SpongeMoving()) << "nor does it report a slide under way";
    EXPECT_EQ(gm->SlidesThisLevel(), 3) << "nor count as one";
}

TEST_F(MovesTest, ASwipeThatCannotMoveTheSpongeCostsNothing) {
    // The sponge starts in the bottom left corner: L and D meet the edge and R meets the block, so
    // only U could move it.
    PlayChallenging({{"...", "S#."}, Plain(3, 2), Plain(3, 2), Plain(3, 2)}, 3);
    Move('L');
    Move('R');
    Move('D');
    EXPECT_EQ(Counter(), "3");
    EXPECT_FALSE(view->tutorial->ActiveSelf()) << "an accepted swipe hides the hint even when it cannot move";
}

TEST_F(MovesTest, TheBudgetCarriesAcrossWalls) {
    // Every wall is a single row, so one R finishes it and leaves 4 of the 5 moves for wall 1.
    PlayChallenging({{"S."}, {"S.."}, {"S."}, {"S.."}}, 5);
    Slide('R');
    EXPECT_EQ(Counter(), "4");
    // Waits for play as well as for the index, so that the next slide goes to a wall that accepts
    // it.
    RunUntil([&] { return gm->CurrentSideIndex() == 1 && gm->state == GameState::Playing; });
    EXPECT_EQ(Counter(), "4") << "wall 1 starts with what was left";
    EXPECT_EQ(gm->movementsCounter->transform().Parent()->gameObject().name, "Trail");
    EXPECT_EQ(gm->movementsCounter->transform().LocalPosition(), glm::vec3(0.0f, 0.0f, -1.2f));
    Slide('R');
    EXPECT_EQ(Counter(), "3");
}

TEST_F(MovesTest, ExtraMovesFromTheOfferSetTheCounterToFiveAndPlayResumes) {
    // A budget of one is spent by R, so the U that follows is refused and opens the offer.
    PlayChallenging(kRoomy, 1);
    Slide('R');
    Move('U');
    ASSERT_TRUE(view->extraMovementsPanel->ActiveSelf());
    network->settings.fillRate = 1.0;
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/ExtraMovements/Video"));
    EXPECT_FALSE(view->extraMovementsPanel->ActiveSelf());
    EXPECT_TRUE(view->rewardedVideoLoadingPanel->ActiveSelf());
    Run(0.2);
    EXPECT_EQ(gm->state, GameState::NotPlaying) << "not before the advert was watched";
    ASSERT_TRUE(CloseCard());
    Run(0.2);
    EXPECT_EQ(gm->state, GameState::Playing);
    EXPECT_EQ(Counter(), "5");
    // The same U that was refused before now goes from (2, 0) to (2, 2) and takes the counter from
    // 5 to 4.
    Slide('U');
    EXPECT_EQ(SpongeAt(), glm::ivec2(2, 2));
    EXPECT_EQ(Counter(), "4");
    // The offer was closed in time: no lose panel follows.
    Run(6.0);
    // Six seconds outlast the five after which an untouched offer has turned into the lose panel
    // in the next test.
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
}

TEST_F(MovesTest, TheOfferLeftAloneLosesAndRetryRestoresTheFullBudget) {
    PlayChallenging(kRoomy, 2);
    Slide('R');
    Slide('U');
    Move('L');
    ASSERT_EQ(gm->state, GameState::NotPlaying);
    Run(5.0);
    EXPECT_TRUE(view->youLosePanel->ActiveSelf());
    EXPECT_FALSE(view->extraMovementsPanel->ActiveSelf());
    EXPECT_EQ(gm->state, GameState::NotPlaying);
    // Differs from a direct call to Lose, which clears this flag.
    EXPECT_TRUE(Manager::GameManager::challenginglevelIsRuning) << "the time-out leaves the flag set";

    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/YouLose/Retry"));
    Run(1.2);
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
    EXPECT_EQ(gm->state, GameState::Playing);
    EXPECT_EQ(Counter(), "2");
    EXPECT_EQ(SpongeAt(), glm::ivec2(0, 0));
    // Only the start cell is painted again; R and U had painted five.
    EXPECT_EQ(gm->PaintedCells(), 1);
}

TEST_F(MovesTest, LeavingALostLevelStopsPlayAndClosesItsPanelsUnderTheCurtain) {
    PlayChallenging(kRoomy, 1);
    // Shown by hand, so that the last check can tell that leaving hides it.
    view->ShowSkipSideButton();
    gm->Lose();
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/YouLose/Leave"));
    EXPECT_EQ(gm->state, GameState::NotPlaying);
    EXPECT_TRUE(view->youLosePanel->ActiveSelf()) << "until the curtain covers the screen";
    Run(1.1);
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
    EXPECT_FALSE(view->skipSideButton->gameObject().ActiveSelf());
}

TEST_F(MovesTest, AChallengingNumberWithoutALevelStillClearsTheCounterAndShowsTheChallengeCaption) {
    PlayChallenging(kRoomy, 2);
    ASSERT_EQ(Counter(), "2");
    // Puts up the other caption first; otherwise the check at the end could pass on text left from
    // the level before.
    view->UpdateLevelText(false);
    gm->Init(900, true);
    world->Step();
    EXPECT_EQ(Counter(), "");
    EXPECT_TRUE(view->comingSoon->ActiveSelf());
    // A search backwards from position 0 can only match at the very start, so this tests the
    // prefix, whatever number follows.
    EXPECT_EQ(view->levelText->text.rfind("challenge ", 0), 0u);
}

TEST_F(MovesTest, LoseDestroysTheCounterAndClearsTheRunningFlag) {
    PlayChallenging(kRoomy, 2);
    gm->Lose();
    world->Step();
    EXPECT_EQ(Counter(), "");
    EXPECT_FALSE(Manager::GameManager::challenginglevelIsRuning);
    EXPECT_TRUE(view->youLosePanel->ActiveSelf());
    EXPECT_EQ(gm->state, GameState::NotPlaying);
}

TEST_F(MovesTest, ANormalLevelNeverShowsACounterNorChargesMoves) {
    // Starts with a challenging level so that there is a counter which the normal level has to
    // remove.
    PlayChallenging(kRoomy, 2);
    ASSERT_EQ(Counter(), "2");
    Play(kRoomy, 1);
    world->Step();
    EXPECT_EQ(Counter(), "") << "the counter of the challenging level is gone";
    // Six slides are three times the earlier budget of 2, so a leftover charge would have stopped
    // play.
    for (char d : std::string("RULDRU")) Slide(d);
    EXPECT_EQ(gm->state, GameState::Playing);
    EXPECT_EQ(Counter(), "");
}

TEST_F(MovesTest, GemsOfALostLevelGoToTheNextWin) {
    // The single R passes both gems and uses up the budget, so the level is lost with 2 gems in
    // hand.
    PlayChallenging({{".....", "S**.."}, Plain(3, 2), Plain(5, 2), Plain(3, 2)}, 1);
    Slide('R');
    EXPECT_EQ(gm->inLevelGainedGems, 2);
    Move('U');
    gm->Lose();
    // On the first three walls the start cell is the only one to paint, so they finish without a
    // swipe; wall 3 needs one R, which picks up a gem.
    Play({{"#S#"}, {"#S#"}, {"#S#"}, {"S*."}}, 1);
    RunUntil([&] { return gm->CurrentSideIndex() == 3 && gm->state == GameState::Playing; });
    Slide('R');
    RunUntil([&] { return gm->state == GameState::Win; });
    ASSERT_EQ(app->Completions().size(), 1u);
    // Two gems carried from the lost level and one from this one.
    EXPECT_EQ(app->Completions()[0].gems, 3);
    // One cell on each of the first three walls and three on the last; cells painted in the lost
    // level are not counted.
    EXPECT_EQ(app->Completions()[0].paintedCells, 6);
    EXPECT_FALSE(app->Completions()[0].isEpic);
    EXPECT_EQ(gm->inLevelGainedGems, 0);
}

TEST_F(MovesTest, TheWinPullsTheCameraBackSpinsTwiceThenTurnsSlowlyUntilADrag) {
    // Every wall is done as soon as the sponge stands on it, so the level wins by itself.
    WriteLevel("Levels_0", 1, LevelJson({{"#S#"}, {"#S#"}, {"#S#"}, {"#S#"}}, 0, 2));
    gm->Init(1, false);
    Begin();
    RunUntil([&] { return gm->state == GameState::Win; });
    ASSERT_EQ(app->Completions().size(), 1u);
    EXPECT_TRUE(app->Completions()[0].isEpic);
    EXPECT_FALSE(gm->sponge->sponge->ActiveSelf());
    engine::Transform& building = gm->building->transform();
    engine::Transform& camera = gm->cameraTransform->transform();

    gm->RotateBuilding(30.0f);  // during the double spin: nothing
    EXPECT_FALSE(gm->buildingRotationIsActive);
    Run(2.5);
    EXPECT_TRUE(gm->buildingRotationIsActive);
    // Two full turns from wall 3's -270 degrees end where they began.
    const glm::quat wall3 = engine::Transform::FromEuler({0.0f, -270.0f, 0.0f});
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means the
    // same orientation.
    EXPECT_NEAR(std::abs(glm::dot(building.LocalRotation(), wall3)), 1.0f, 1e-3f);
    Run(2.5);
    // The camera reached (0, rows x 1.5, -30) and looks at the building's top centre.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(camera.LocalPosition(), glm::vec3(0.0f, 1.5f, -30.0f), 1e-3f)));
    const glm::vec3 toTop = glm::normalize(glm::vec3(0.0f, 1.0f, 0.0f) - camera.Position());
    // Allows less than one degree between the camera's forward direction and the line to the top.
    EXPECT_GT(glm::dot(camera.Forward(), toTop), 0.9999f);
    // The slow turn: a quarter of -360 degrees in a quarter of its 10 s (started 2.5 s ago).
    const glm::quat slow = wall3 * engine::Transform::FromEuler({0.0f, -90.0f, 0.0f});
    // -270 and -90 make a full -360 degrees, whose quaternion may come out negated, so the sign is
    // dropped here too.
    EXPECT_NEAR(std::abs(glm::dot(building.LocalRotation(), slow)), 1.0f, 1e-3f);

    // A drag stops the slow turn for good; the building stays where the drag left it.
    gm->RotateBuilding(-10.0f);
    // Taken after the drag, so its own turn does not count as movement.
    const glm::quat left = building.LocalRotation();
    // At 36 degrees a second a slow turn still running would bring the value below down to about
    // 0.95.
    Run(1.0);
    EXPECT_NEAR(std::abs(glm::dot(building.LocalRotation(), left)), 1.0f, 1e-6f);
    // No tween may remain on the building, not even one that has stopped moving it.
    EXPECT_EQ(engine::Tween::CountOf(building), 0);
}

}  // namespace
}  // namespace facadia::test
