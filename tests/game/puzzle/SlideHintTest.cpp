// The controller's slide hint: the next slide of a shortest line for the wall in play, from where
// the sponge stands, and what a shortest play still needs for the whole building.

#include "PuzzleFixture.h"

namespace facadia::test {
namespace {

using Manager::GameState;

class SlideHintTest : public PuzzleFixture {};

const std::vector<Picture> kFour{{"...", "S.#"}, {"...", "S.."}, {"...", "S.."}, {"...", "S.."}};

TEST_F(SlideHintTest, FollowingTheHintsAfterAWrongSlideFinishesTheWallInTheSlidesTheFirstOnePromised) {
    PlayChallenging(kFour, 30);
    Swipe('U');  // not the way a shortest line starts here
    Settle();
    const Building::SlideHint first = gm->HintForCurrentWall();
    ASSERT_TRUE(first.next && first.shortest && first.finishable);
    int swipes = 0;
    while (gm->CurrentSideIndex() == 0 && !Side(0).Rules().Done() && swipes < 10) {
        const Building::SlideHint hint = gm->HintForCurrentWall();
        ASSERT_TRUE(hint.next);
        EXPECT_EQ(hint.slidesLeft, first.slidesLeft - swipes);
        Swipe(Building::kDirLetters[static_cast<int>(*hint.next)]);
        Settle();
        ++swipes;
    }
    EXPECT_EQ(swipes, first.slidesLeft);
    EXPECT_TRUE(Side(0).Rules().Done());
    EXPECT_FALSE(gm->HintForCurrentWall().next) << "a finished wall has nothing left to hint";
}

TEST_F(SlideHintTest, TheBuildingsShortestRestIsComparedWithTheMovesLeft) {
    PlayChallenging(kFour, 5);
    bool proven = false;
    const int needed = gm->SlidesToFinishBuilding(&proven);
    EXPECT_TRUE(proven);
    EXPECT_EQ(needed, 4 + 3 + 3 + 3);  // RULR around the obstacle, then RUL on each plain wall
    EXPECT_GT(needed, gm->remainingMovements) << "five moves cannot finish this building";
    gm->Lose();
    EXPECT_FALSE(gm->HintForCurrentWall().known) << "no hint for a level out of play";
    EXPECT_EQ(gm->SlidesToFinishBuilding(), -1);
}

}  // namespace
}  // namespace facadia::test
