// A wall the player can no longer finish, and a slide cut off: play always goes on.

#include "PuzzleFixture.h"

#include "engine/tween/Sequence.h"

namespace facadia::test {
namespace {

using Manager::GameState;

class StrandedWallTest : public PuzzleFixture {
protected:
    void SwipeAndSettle(char dir) {
        Swipe(dir);
        Settle();
    }
    int PaintedCells() {
        int painted = 0;
        for (int x = 0; x < Side(0).sideX; ++x)
            for (int y = 0; y < Side(0).sideY; ++y)
                if (!Side(0).IsBlock(x, y) && Side(0).Rules().IsPainted(x, y)) ++painted;
        return painted;
    }
};

// Right, up, right, up: the sponge comes to rest where the cells left can never be reached.
const Picture kTrap{".##.", "....", "S.#."};

TEST_F(StrandedWallTest, ANormalWallThatCanNoLongerBeFinishedStartsAgainFromItsStart) {
    Play({kTrap, Plain(3, 3), Plain(4, 3), Plain(3, 3)});
    for (char dir : std::string("RUR")) SwipeAndSettle(dir);
    EXPECT_GT(PaintedCells(), 1) << "still finishable: nothing starts again";
    SwipeAndSettle('U');
    EXPECT_EQ(SpongeAt(), glm::ivec2(0, 0)) << "back at the start";
    EXPECT_EQ(PaintedCells(), 1) << "only the start cell painted";
    EXPECT_EQ(gm->state, GameState::Playing);
    EXPECT_EQ(gm->CurrentSideIndex(), 0);
    // And a shortest line from the start finishes it now.
    for (char dir : std::string("UDRURUD")) SwipeAndSettle(dir);
    RunUntil([&] { return gm->CurrentSideIndex() == 1; }, 5.0);
}

TEST_F(StrandedWallTest, ASlideCutOffLeavesTheSpongeFreeToSlideAgain) {
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)});
    Swipe('U');
    ASSERT_TRUE(gm->SpongeMoving());
    engine::Sequence slide = gm->sponge->CurrentSequence();
    slide.Kill(false);  // it never reports its end
    Run(0.5);  // longer than the slide would have taken
    const glm::ivec2 at = SpongeAt();
    SwipeAndSettle('R');
    EXPECT_NE(SpongeAt(), at) << "the next swipe slides";
    EXPECT_FALSE(gm->SpongeMoving());
}

}  // namespace
}  // namespace facadia::test
