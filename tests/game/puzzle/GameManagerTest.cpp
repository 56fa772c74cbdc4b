// The play controller: walls made playable one after the other, the turn between them, the end
// of the level, gems, the skip-wall offer and the coming-soon sign.

#include "PuzzleFixture.h"

#include "sdk/ads/HouseAdScreen.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/epsilon.hpp>

#include <algorithm>

namespace facadia::test {
namespace {

using Manager::GameState;

// Plays short levels through the controller, frame by frame, and checks its state, its counts and
// the messages it sends. A finished wall leads after a pause to a turn and then to the next wall;
// the fourth leads through an interstitial to the win. Starting a wall paints its start cell,
// which is why a wall with no other cell finishes without a swipe. Waits are often checked from
// both sides, a frame or two before the moment and just after it. The advert network's fill rate
// decides whether an advert really opens.
class GameManagerTest : public PuzzleFixture {
protected:
    float BuildingYaw() const {
        return glm::degrees(glm::eulerAngles(gm->building->transform().LocalRotation()).y);
    }
};

// A wall whose only paintable cell is its start cell.
const Picture kStartOnly{"#S#"};

TEST_F(GameManagerTest, AWallWhoseStartCellIsItsOnlyCellCompletesAtOnceAndTurnsHalfASecondLater) {
    Play({kStartOnly, Plain(3, 1), kStartOnly, Plain(3, 1)});
    EXPECT_EQ(gm->state, GameState::Playing);
    EXPECT_EQ(gm->PaintedCells(), 1);
    EXPECT_EQ(gm->CurrentSideIndex(), 0);
    // Stops two frames short of the half second; the two frames run next must then bring the turn.
    world->RunFrames(FramesFor(0.5) - 2);
    EXPECT_EQ(gm->state, GameState::Playing) << "not before 0.5 s";
    world->RunFrames(2);
    EXPECT_EQ(gm->state, GameState::CameraMoving);
    EXPECT_EQ(gm->CurrentSideIndex(), 1);
    // The sponge is hidden while the building turns and comes back on the next wall.
    EXPECT_FALSE(gm->sponge->sponge->ActiveSelf());
}

TEST_F(GameManagerTest, TheTurnToTheLastWallEndsAtMinus270DegreesAndOnlyThenIsItPlayable) {
    Play({kStartOnly, kStartOnly, {"#S."}, Plain(3, 1)});
    // Walls 0 and 1 complete at once; wall 2 needs one slide.
    for (int i = 0; i < 2; ++i) {
        // Both waits are needed: the state is already Playing while the finished wall pauses, so
        // waiting for Playing alone would return before the turn.
        RunUntil([&] { return gm->state == GameState::CameraMoving; });
        RunUntil([&] { return gm->state == GameState::Playing; });
    }
    ASSERT_EQ(gm->CurrentSideIndex(), 2);
    // The sponge starts at x = 1 beside the obstacle, and one step right paints the only cell
    // left.
    Move('R');
    Settle();
    // The last cell was painted during the slide: half a second later the turn starts.
    EXPECT_EQ(gm->state, GameState::Playing);
    world->RunFrames(FramesFor(0.5));
    ASSERT_EQ(gm->state, GameState::CameraMoving);
    EXPECT_EQ(gm->CurrentSideIndex(), 3);
    Move('R');
    EXPECT_FALSE(gm->SpongeMoving()) << "swipes during the turn are ignored";
    // The turn lasts one second: it is still on two frames before that and over one frame after.
    world->RunFrames(FramesFor(1.0) - 2);
    EXPECT_EQ(gm->state, GameState::CameraMoving);
    world->RunFrames(3);
    EXPECT_EQ(gm->state, GameState::Playing);
    const glm::quat expected = engine::Transform::FromEuler({0.0f, -270.0f, 0.0f});
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(gm->building->transform().LocalRotation(), expected)), 1.0f, 1e-5f);
    EXPECT_TRUE(gm->sponge->sponge->ActiveSelf());
    EXPECT_EQ(SpongeAt(), glm::ivec2(0, 0));
}

TEST_F(GameManagerTest, TheLastWallNeverTurnsAndTheWinFollowsATenthOfASecondAfterTheLastCell) {
    Play({kStartOnly, kStartOnly, kStartOnly, {"S.."}});
    RunUntil([&] { return gm->CurrentSideIndex() == 3 && gm->state == GameState::Playing; });
    const glm::quat before = gm->building->transform().LocalRotation();
    Move('R');
    RunUntil([&] { return Side(3).unpaintedCells().empty(); });
    EXPECT_EQ(gm->state, GameState::Playing) << "Playing until the interstitial answers";
    EXPECT_TRUE(app->Completions().empty());
    // The tenth of a second runs from the last painted cell, not from the end of the slide.
    world->RunFrames(FramesFor(0.1) - 1);
    EXPECT_TRUE(app->Completions().empty());
    world->RunFrames(2);
    ASSERT_EQ(app->Completions().size(), 1u);
    EXPECT_EQ(gm->state, GameState::Win);
    // One cell on each of the first three walls and three on the last: 1 + 1 + 1 + 3.
    EXPECT_EQ(app->Completions()[0].paintedCells, 6);
    EXPECT_EQ(gm->CurrentSideIndex(), 3);
    EXPECT_TRUE(Sent("Ad.Interstitial.Show win"));
    EXPECT_TRUE(Sent("Levels.Complete 0 1 0"));
    (void)before;
}

TEST_F(GameManagerTest, InterstitialsBetweenWallsOnlyAboveTheConfiguredLevel) {
    // Level 4 is not above the default minimum of 4; level 5 is.
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        // The messages add up over the test, so those of level 4 must go before level 5 is judged.
        sent.clear();
        Play({kStartOnly, kStartOnly, kStartOnly, kStartOnly}, level);
        EXPECT_EQ(gm->showInterstitialAd, level == 5);
        RunUntil([&] { return gm->state == GameState::Win; });
        EXPECT_EQ(Sent("Ad.Interstitial.Show side_1"), level == 5);
        EXPECT_EQ(Sent("Ad.Interstitial.Show side_3"), level == 5);
        // The one before the win is asked for at both levels; the minimum level holds back only
        // those between walls.
        EXPECT_TRUE(Sent("Ad.Interstitial.Show win"));
        EXPECT_TRUE(Sent("Levels.Start 0 " + std::to_string(level)));
    }
}

TEST_F(GameManagerTest, WithAdvertsTheWinWaitsForTheLevelFinishedInterstitialToClose) {
    // Set before play starts, so that the requests made on the way through the walls are filled.
    network->settings.fillRate = 1.0;
    Play({kStartOnly, kStartOnly, kStartOnly, {"S.."}}, 5);
    ads::HouseAdScreen* screen = network->Screen();
    ASSERT_NE(screen, nullptr);
    // An interstitial as each of walls 1, 2 and 3 becomes playable; play goes on beneath it.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // The limit covers the half second pause and the one second turn before the wall becomes
        // playable.
        RunUntil([&] { return screen->CardShowing(); }, 5.0);
        EXPECT_EQ(gm->CurrentSideIndex(), k);
        ASSERT_TRUE(CloseCard());
    }
    Move('R');
    RunUntil([&] { return screen->CardShowing(); }, 2.0);
    // Ten times the usual tenth of a second, so it is the open advert that holds the win back.
    Run(1.0);
    EXPECT_TRUE(app->Completions().empty()) << "the win waits for the advert";
    EXPECT_EQ(gm->state, GameState::Playing);
    ASSERT_TRUE(CloseCard());
    RunUntil([&] { return gm->state == GameState::Win; }, 1.0);
    EXPECT_EQ(app->Completions().size(), 1u);
    EXPECT_TRUE(Sent("Ad.Interstitial.Show side_3"));
    EXPECT_TRUE(Sent("Ad.Interstitial.Show win"));
}

TEST_F(GameManagerTest, PaintingTheRestOfAWallCountsOnlyTheCellsLeftAndCompletesItOnce) {
    Play({{"....", "#S.."}, Plain(3, 2), Plain(4, 2), Plain(3, 2)});
    Move('R');
    Settle();
    // The slide filled the bottom row, its obstacle aside; the four cells of the top row are left.
    ASSERT_EQ(Side(0).unpaintedCells().size(), 4u);
    const int before = gm->PaintedCells();
    // Capturing starts after the slide, so only lines written by painting the rest are counted.
    engine::LogCapture log;
    gm->PaintCurrentSide();
    EXPECT_EQ(gm->PaintedCells(), before + 4);
    EXPECT_TRUE(Side(0).unpaintedCells().empty());
    int completions = 0;
    for (const auto& line : log.Lines()) completions += line.text.find("Side 0 paint completed") != std::string::npos;
    EXPECT_EQ(completions, 1);
}

TEST_F(GameManagerTest, AtTheWinEveryPaintableCellIsCountedAlsoWhenWallsWereSkipped) {
    Play({{"...", "S#."}, {"..", "S."}, {"*..", "S.."}, {"..", "S#"}});
    network->settings.fillRate = 1.0;
    for (int k = 0; k < 4; ++k) {
        RunUntil([&] { return gm->state == GameState::Playing && gm->CurrentSideIndex() == k; });
        gm->PaintCurrentWallByShowingAd();
        Run(0.2);
        ASSERT_TRUE(CloseCard()) << "wall " << k;
        // Runs until the wall changes or, on the last wall, whose index stays 3, until the state
        // does. The limit of 1000 frames keeps a stuck level from hanging the test.
        for (int i = 0; i < 1000 && gm->state == GameState::Playing && gm->CurrentSideIndex() == k; ++i) world->Step();
    }
    RunUntil([&] { return gm->state == GameState::Win; });
    ASSERT_EQ(app->Completions().size(), 1u);
    // Obstacles are left out and gem cells counted: 6 - 1, 4, 6 and 4 - 1 cells, 18 in all.
    EXPECT_EQ(app->Completions()[0].paintedCells, 5 + 4 + 6 + 3);
    EXPECT_EQ(gm->TotalUnpaintedCells(), 0);
}

TEST_F(GameManagerTest, TheSkipWallOfferWithoutAnAdvertShowsTheNoticeAndPaintsNothing) {
    Play({Plain(3, 2), Plain(3, 2), Plain(3, 2), Plain(3, 2)});
    gm->PaintCurrentWallByShowingAd();
    EXPECT_TRUE(view->rewardedVideoLoadingPanel->ActiveSelf());
    Run(0.2);
    EXPECT_TRUE(view->thereIsNoAdText->ActiveSelf());
    // With no video to watch, the player must be able to close the panel.
    EXPECT_TRUE(view->rewardedVideoRequestCancellationButton->interactable);
    // Only the start cell, painted when play began.
    EXPECT_EQ(gm->PaintedCells(), 1);
    EXPECT_EQ(gm->state, GameState::Playing);
}

TEST_F(GameManagerTest, TwoGemsAreCountedHiddenAndTheirEffectsGoneAfterTwoAndAHalfSeconds) {
    Play({{"S.*.*."}, Plain(3, 1), Plain(6, 1), Plain(3, 1)});
    auto effects = [&] {
        int n = 0;
        // An effect already being destroyed may still be among the roots, so it is not counted.
        for (int i = 0; i < world->GetScene().RootCount(); ++i)
            n += world->GetScene().GetRoot(i).name == "GemCollected" && !world->GetScene().GetRoot(i).IsDestroying();
        return n;
    };
    // One slide along the row passes the gems at x = 2 and x = 4.
    Move('R');
    Settle();
    EXPECT_EQ(gm->inLevelGainedGems, 2);
    EXPECT_FALSE(Side(0).CellAt(2, 0).gem->ActiveSelf());
    EXPECT_FALSE(Side(0).CellAt(4, 0).gem->ActiveSelf());
    EXPECT_EQ(effects(), 2);
    Run(2.5);
    EXPECT_EQ(effects(), 0);
}

TEST_F(GameManagerTest, ANumberWithoutALevelShowsComingSoonAndKeepsTheBuildingAtRest) {
    Play({Plain(3, 2), Plain(2, 2), Plain(3, 2), Plain(2, 2)}, 1, false);
    EXPECT_TRUE(view->playBtn->ActiveSelf());
    // As after the last level's win: the building spinning, the controller in its win state.
    gm->state = GameState::Win;
    gm->buildingRotationIsActive = true;
    engine::LogCapture log;
    // No level 900 was written. The number is still taken over, but the building loaded before
    // stays, as the footprint and the six unpainted cells below show.
    gm->Init(900, false);
    EXPECT_TRUE(view->comingSoon->ActiveSelf());
    EXPECT_FALSE(view->playBtn->ActiveSelf());
    EXPECT_EQ(gm->state, GameState::NotPlaying) << "the main screen at rest, not a win";
    const glm::quat still = gm->building->transform().LocalRotation();
    // Tries both ways to turn it: a direct call, and a second of frames in which a spin left on
    // would show.
    gm->RotateBuilding(30.0f);
    Run(1.0);
    EXPECT_EQ(gm->building->transform().LocalRotation(), still) << "no spin, by hand or by itself";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "past the last level is not an error";
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 900);
    EXPECT_EQ(gm->Footprint(), glm::ivec3(3, 2, 2));
    EXPECT_EQ(Side(0).unpaintedCells().size(), 6u);

    // A number that has a level brings the play button back and takes the sign down.
    gm->Init(1, false);
    EXPECT_TRUE(view->playBtn->ActiveSelf());
    EXPECT_FALSE(view->comingSoon->ActiveSelf());
}

TEST_F(GameManagerTest, TheLookupFollowsTheLevelGroupAndTheKind) {
    // Three levels share the number 7 and differ in the width of wall 0, so the footprint's x
    // tells which one was loaded: 2, 3 or 4.
    WriteLevel("Levels_0", 7, LevelJson({Plain(2, 1), Plain(2, 1), Plain(2, 1), Plain(2, 1)}));
    WriteLevel("Levels_1", 7, LevelJson({Plain(3, 1), Plain(2, 1), Plain(3, 1), Plain(2, 1)}));
    WriteLevel("ChallengingLevels_0", 7, LevelJson({Plain(4, 1), Plain(2, 1), Plain(4, 1), Plain(2, 1)}, 9));
    gm->Init(7, false);
    EXPECT_EQ(gm->Footprint().x, 2);
    // Group 3 reads from Levels_1. The group is still 3 for the challenge below, which comes from
    // ChallengingLevels_0 all the same.
    Config::GlobalConfig::SetLevelGroup(3);
    gm->Init(7, false);
    EXPECT_EQ(gm->Footprint().x, 3);
    EXPECT_FALSE(Manager::GameManager::currentLevelIsChallenging);
    gm->Init(7, true);
    EXPECT_EQ(gm->Footprint().x, 4);
    EXPECT_TRUE(Manager::GameManager::currentLevelIsChallenging);
    // The label shows the player's challenge count from the stats, not the number handed to Init.
    EXPECT_EQ(view->levelText->text, "Challenge " + std::to_string(Config::Stats::Instance().currentChallengingLevel));
}

TEST_F(GameManagerTest, IsPlayingWritesItsLineOnEveryCallAtTheChattyLevel) {
    Play({Plain(3, 2), Plain(3, 2), Plain(3, 2), Plain(3, 2)});
    engine::LogCapture log;
    gm->IsPlaying();
    gm->IsPlaying();
    int lines = 0;
    for (const auto& line : log.Lines())
        if (line.text == "ISPLAYING :::::     true") {
            ++lines;
            EXPECT_EQ(line.level, Manager::GameManager::chattyLogLevel);
        }
    // Two calls, two lines: a repeated answer is written again.
    EXPECT_EQ(lines, 2);
}

TEST_F(GameManagerTest, ASecondControllerDestroysItself) {
    engine::GameObject& extra = world->GetScene().CreateObject("AnotherGameManager");
    extra.AddComponent<Manager::GameManager>();
    world->Step();
    EXPECT_EQ(Manager::GameManager::instance, gm);
    // Only the component goes; the object that carried it is still there to be asked.
    EXPECT_EQ(extra.GetComponent<Manager::GameManager>(), nullptr);
}

TEST_F(GameManagerTest, APendingWallChangeDoesNotTurnALevelLoadedMeanwhile) {
    Play({kStartOnly, Plain(3, 1), kStartOnly, Plain(3, 1)});
    // Stops inside the half second pause, with the change to wall 1 still pending.
    Run(0.2);
    Play({Plain(3, 2), Plain(3, 2), Plain(3, 2), Plain(3, 2)}, 2);
    // The old change would fall due about 0.3 s into this second. The new walls have unpainted
    // cells left, so nothing else could move play off wall 0.
    Run(1.0);
    EXPECT_EQ(gm->CurrentSideIndex(), 0);
    EXPECT_EQ(gm->state, GameState::Playing);
}

}  // namespace
}  // namespace facadia::test
