// The change from a finished wall to the next happens only while the level is in play: an advert
// answer that arrives late, a stop during the half-second wait or the turn, and a slide still
// running when the building turns never wake a wall nobody is playing.

#include "PuzzleFixture.h"

#include "sdk/ads/HouseAdScreen.h"

#include "engine/log/Log.h"

namespace facadia::test {
namespace {

using Manager::GameState;

const Picture kStartOnly{"#S#"};

class WallChangeTest : public PuzzleFixture {
protected:
    bool SpongeShown() const { return gm->sponge->sponge->ActiveSelf(); }
    void PlayingOn(int k) {
        RunUntil([&] { return gm->CurrentSideIndex() == k && gm->state == GameState::Playing; });
    }
    void SwipeAndSettle(char dir) {
        Swipe(dir);
        Settle();
    }
};

TEST_F(WallChangeTest, ASkipWallAnswerDuringTheTurnToTheLastWallPaintsNothingAndTheLevelEndsWon) {
    Play({kStartOnly, kStartOnly, {"#S."}, {"S.."}});
    view->ShowSkipSideButton();
    network->settings.fillRate = 1.0;
    PlayingOn(2);
    SwipeAndSettle('R');  // wall 2 done: the turn starts half a second later
    Run(0.45);
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Hud/SkipSide"));
    RunUntil([&] { return network->Screen()->CardShowing(); }, 1.0);
    ASSERT_EQ(gm->state, GameState::CameraMoving);
    ASSERT_TRUE(CloseCard());
    Run(0.2);  // the answer arrives while the building turns
    EXPECT_EQ(gm->state, GameState::CameraMoving);
    EXPECT_EQ(Side(3).unpaintedCells().size(), 3u) << "the wall turned to was not the one asked for";
    EXPECT_TRUE(app->Completions().empty());

    PlayingOn(3);
    SwipeAndSettle('R');
    RunUntil([&] { return gm->state == GameState::Win; });
    Run(2.0);  // nothing wakes a wall after the win
    EXPECT_EQ(gm->state, GameState::Win);
    EXPECT_FALSE(SpongeShown());
    ASSERT_EQ(app->Completions().size(), 1u);
    EXPECT_EQ(app->Completions()[0].paintedCells, 1 + 1 + 2 + 3);
}

TEST_F(WallChangeTest, AFinishedWallTakesNoFurtherSlideSoTheLastMoveCannotOpenTheOfferBeneathTheTurn) {
    PlayChallenging({{"S."}, {"S."}, {"S."}, {"S."}}, 2);
    SwipeAndSettle('R');
    ASSERT_EQ(MovesBadge(), "1 move");
    Swipe('L');  // within the half second before the turn
    EXPECT_EQ(MovesBadge(), "1 move") << "the finished wall took a slide";
    EXPECT_EQ(SpongeAt(), glm::ivec2(1, 0));
    PlayingOn(1);
    EXPECT_FALSE(view->extraMovementsPanel->ActiveSelf());
    SwipeAndSettle('R');
    EXPECT_EQ(MovesBadge(), "0 moves");
    PlayingOn(2);
    SwipeAndSettle('R');
    EXPECT_EQ(MovesBadge(), "0 moves");
    EXPECT_EQ(gm->state, GameState::NotPlaying);
    EXPECT_TRUE(view->extraMovementsPanel->ActiveSelf());
    Run(1.0);
    EXPECT_EQ(gm->CurrentSideIndex(), 2) << "no wall becomes playable under the offer";
    EXPECT_EQ(gm->state, GameState::NotPlaying);
}

TEST_F(WallChangeTest, StoppingPlayWhileAWallChangeWaitsOrTheBuildingTurnsLeavesNoWallPlayable) {
    struct Case {
        const char* name;
        double after;  // seconds after the wall was finished: the wait is 0.5 s, the turn 1 s
        bool leave;    // leave for the menu rather than lose
    } cases[] = {
        {"lose while waiting", 0.2, false},
        {"lose while turning", 0.9, false},
        {"leave while waiting", 0.2, true},
        {"leave while turning", 0.9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayChallenging({{"S."}, Plain(2, 1), Plain(2, 1), Plain(2, 1)}, 3);
        SwipeAndSettle('R');
        Run(c.after);
        if (c.leave)
            gm->ExitToChallenginLevelsMenu();
        else
            gm->Lose();
        Run(2.5);
        EXPECT_EQ(gm->state, GameState::NotPlaying);
        EXPECT_FALSE(SpongeShown() && gm->CurrentSideIndex() == 1) << "wall 1 became playable";
        if (!c.leave) {
            EXPECT_EQ(MovesBadge(), "") << "Lose removes the counter and nothing rebuilds it";
            EXPECT_TRUE(view->youLosePanel->ActiveSelf());
        }
        const int painted = gm->PaintedCells();
        SwipeAndSettle('L');
        EXPECT_EQ(gm->PaintedCells(), painted) << "a stopped level takes no slide";
    }
}

TEST_F(WallChangeTest, AWallFinishedWhenPlayStoppedTurnsOnOnceExtraMovesResumePlay) {
    PlayChallenging({{"S."}, {"S."}, {"S."}, {"S."}}, 1);
    SwipeAndSettle('R');  // the last move finishes wall 0
    ASSERT_EQ(MovesBadge(), "0 moves");
    gm->ReduceRemainingMovements();  // the offer opens while the wall change waits
    ASSERT_TRUE(view->extraMovementsPanel->ActiveSelf());
    Run(1.5);
    EXPECT_EQ(gm->CurrentSideIndex(), 0) << "the building does not turn under the offer";
    EXPECT_EQ(gm->state, GameState::NotPlaying);

    network->settings.fillRate = 1.0;
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/ExtraMovements/Video"));
    Run(0.2);
    ASSERT_TRUE(CloseCard());
    Run(0.2);
    EXPECT_EQ(MovesBadge(), "5 moves");
    PlayingOn(1);
    EXPECT_TRUE(SpongeShown());
    EXPECT_EQ(MovesBadge(), "5 moves");
}

TEST_F(WallChangeTest, ASlideStillRunningWhenTheBuildingTurnsLeavesTheNextWallAlone) {
    // Slow steps, as a remote tuning may set them: the wall is finished early in a long slide by
    // the skip-wall advert, and the slide's last steps run during the turn. On the next wall the
    // same coordinates hold gems, or lie outside a narrower wall.
    struct Case {
        const char* name;
        Picture next;
    } cases[] = {
        {"gems where the slide ends", {"S........***"}},
        {"a narrower wall", {"S.."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config::GlobalConfig::GamePlay().spongeMovingDuration = 0.1f;
        const Picture wide{"S..........."};
        Play({wide, c.next, wide, c.next});
        view->ShowSkipSideButton();
        network->settings.fillRate = 1.0;
        engine::LogCapture log;
        Swipe('R');  // eleven cells: 1.1 s
        ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Hud/SkipSide"));
        RunUntil([&] { return network->Screen()->CardShowing(); }, 1.0);
        ASSERT_TRUE(CloseCard());
        RunUntil([&] { return Side(0).unpaintedCells().empty(); }, 1.0);
        ASSERT_TRUE(gm->SpongeMoving()) << "the fixture needs the slide to outlast the wait";
        RunUntil([&] { return gm->state == GameState::CameraMoving; }, 1.0);
        RunUntil([&] { return !gm->SpongeMoving(); }, 1.0);
        EXPECT_EQ(gm->state, GameState::CameraMoving) << "the slide ended during the turn";
        EXPECT_EQ(gm->inLevelGainedGems, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        PlayingOn(1);
        const int width = static_cast<int>(c.next[0].size());
        EXPECT_EQ(Side(1).unpaintedCells().size(), static_cast<std::size_t>(width - 1));
        if (width == 12) {
            EXPECT_TRUE(Side(1).CellAt(10, 0).IsGem());
            EXPECT_TRUE(Side(1).CellAt(11, 0).gem->ActiveSelf());
        }
        network->settings.fillRate = 0.0;
    }
}

}  // namespace
}  // namespace facadia::test
