// Slides: how far a swipe goes, when each cell is painted, gems on the way, dropped swipes and
// the bump at the end.

#include "PuzzleFixture.h"

#include "engine/log/Log.h"
#include "engine/scene/Time.h"

#include <glm/gtc/epsilon.hpp>

namespace facadia::test {
namespace {

using Manager::GameState;

class SpongeTest : public PuzzleFixture {};

// The other three walls of a test level: one plain cell row each, never played here.
std::vector<Picture> WithWall(const Picture& front) {
    const int cols = static_cast<int>(front[0].size());
    const int rows = static_cast<int>(front.size());
    return {front, Plain(3, rows), Plain(cols, rows), Plain(3, rows)};
}

struct SlideCase {
    const char* what;
    Picture wall;
    char move;
    glm::ivec2 end;
};

TEST_F(SpongeTest, SlideStopsBeforeTheEdgeOrTheFirstObstacle) {
    const SlideCase cases[] = {
        {"up to the top edge", {"....", "....", "....", "S..."}, 'U', {0, 3}},
        {"right into an obstacle", {"..S.#"}, 'R', {3, 0}},
        {"left to the edge", {"...S."}, 'L', {0, 0}},
        {"down onto an obstacle below", {"S..", "...", "#.."}, 'D', {0, 1}},
        {"over painted cells and a gem", {".*..S"}, 'L', {0, 0}},
        {"obstacle next to the sponge", {".#S.."}, 'L', {2, 0}},
        {"edge next to the sponge", {"S...."}, 'L', {0, 0}},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.what);
        Play(WithWall(c.wall));
        Move(c.move);
        EXPECT_EQ(SpongeAt(), c.end) << "the end cell is known from the start of the slide";
        Settle();
        EXPECT_EQ(SpongeAt(), c.end);
    }
}

TEST_F(SpongeTest, EachCellIsPaintedInOrderWhenTheSpongeArrives) {
    Play(WithWall({"....", "....", "....", "S..."}));
    ASSERT_EQ(gm->sponge->MovingTime(), 0.03f);
    gm->MoveSpongeUp();
    EXPECT_EQ(SpongeAt(), glm::ivec2(0, 3));

    std::vector<std::pair<int, engine::Ticks>> paintedAt;  // row, game time
    for (int frame = 0; frame < 200 && paintedAt.size() < 3; ++frame) {
        world->Step();
        for (int row = 1; row <= 3; ++row) {
            const bool painted = Side(0).CellAt(0, row).isPainted();
            const bool seen = std::any_of(paintedAt.begin(), paintedAt.end(), [&](auto& p) { return p.first == row; });
            if (painted && !seen) paintedAt.emplace_back(row, engine::Time::ticks());
        }
        // Painted exactly when the sponge stands on the cell, never ahead of it.
        const float y = gm->sponge->sponge->transform().LocalPosition().y;
        for (auto& [row, at] : paintedAt) EXPECT_GE(y + 1e-4f, static_cast<float>(row));
    }
    ASSERT_EQ(paintedAt.size(), 3u);
    EXPECT_EQ(paintedAt[0].first, 1);
    EXPECT_EQ(paintedAt[1].first, 2);
    EXPECT_EQ(paintedAt[2].first, 3);
    // One step of spongeMovingDuration per cell, at exact game times.
    EXPECT_EQ(paintedAt[1].second - paintedAt[0].second, engine::SecondsToTicks(0.03));
    EXPECT_EQ(paintedAt[2].second - paintedAt[1].second, engine::SecondsToTicks(0.03));
}

TEST_F(SpongeTest, SwipesDuringASlideAreDroppedAndTheNextOneCutsTheBumpShort) {
    Play(WithWall({".....", "S...."}));
    gm->MoveSpongeRight();
    world->RunFrames(10);
    gm->MoveSpongeUp();  // dropped: the first slide still runs
    EXPECT_EQ(SpongeAt(), glm::ivec2(4, 0));
    Settle();
    EXPECT_FALSE(gm->SpongeMoving());
    // The bump runs now; a new swipe starts at once and jumps the bump to its end.
    ASSERT_TRUE(gm->sponge->CurrentSequence().IsActive());
    gm->MoveSpongeUp();
    EXPECT_TRUE(gm->SpongeMoving());
    EXPECT_EQ(SpongeAt(), glm::ivec2(4, 1));
    EXPECT_EQ(gm->sponge->sponge->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_NEAR(gm->sponge->sponge->transform().LocalPosition().x, 2.0f, 1e-5f);
}

TEST_F(SpongeTest, AGemMidSlideIsCollectedWhenTheSpongeReachesIt) {
    Play(WithWall({"S.*..."}));
    gm->MoveSpongeRight();
    world->Step();
    EXPECT_EQ(gm->inLevelGainedGems, 0);
    // The gem sits two steps on: not collected after one step.
    for (int i = 0; i < 200 && !Side(0).CellAt(1, 0).isPainted(); ++i) world->Step();
    EXPECT_EQ(gm->inLevelGainedGems, 0);
    EXPECT_TRUE(Side(0).IsGem(2, 0));
    for (int i = 0; i < 200 && !Side(0).CellAt(2, 0).isPainted(); ++i) world->Step();
    EXPECT_EQ(gm->inLevelGainedGems, 1);
    EXPECT_FALSE(Side(0).IsGem(2, 0));
    EXPECT_FALSE(Side(0).CellAt(2, 0).gem->ActiveSelf());
}

TEST_F(SpongeTest, ASlideOverPaintedCellsPaintsNothing) {
    Play(WithWall({"....", "S..."}));
    gm->MoveSpongeRight();
    Settle();
    gm->MoveSpongeLeft();
    Settle();
    const int painted = gm->PaintedCells();
    const int left = gm->TotalUnpaintedCells();
    gm->MoveSpongeRight();
    Settle();
    EXPECT_EQ(gm->PaintedCells(), painted);
    EXPECT_EQ(gm->TotalUnpaintedCells(), left);
}

TEST_F(SpongeTest, TheBumpAfterASlideUpStaysWithinItsOffsetsAndSettles) {
    Play(WithWall({"...", "...", "S.."}));
    gm->MoveSpongeUp();
    engine::Transform& t = gm->sponge->sponge->transform();
    while (gm->SpongeMoving()) world->Step();
    // The end cell (0, 2) of a wall 3 wide, in front of its face.
    const glm::vec3 rest(-1.0f, 2.0f, t.LocalPosition().z);
    float maxUp = 0.0f, maxWide = 0.0f, minTall = 0.0f;
    for (int i = 0; i < 150; ++i) {
        world->Step();
        maxUp = std::max(maxUp, t.LocalPosition().y - rest.y);
        maxWide = std::max(maxWide, t.LocalScale().x - 1.0f);
        minTall = std::min(minTall, t.LocalScale().y - 1.0f);
        EXPECT_LE(t.LocalPosition().y - rest.y, 0.4f + 1e-4f);
        EXPECT_LE(t.LocalScale().x - 1.0f, 0.4f + 1e-4f);
        EXPECT_GE(t.LocalScale().y - 1.0f, -0.4f - 1e-4f);
    }
    EXPECT_GT(maxUp, 0.3f);
    EXPECT_GT(maxWide, 0.3f);
    EXPECT_LT(minTall, -0.3f);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.LocalPosition(), rest, 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.LocalScale(), glm::vec3(1.0f), 1e-5f)));
}

TEST_F(SpongeTest, TheSpongeStandsOnItsStartCellInFrontOfTheWall) {
    // Wall 0 is 4 wide on a building 3 deep: column 2 is at x 0.5, the face at z -1.5.
    Play(WithWall({"....", "..S."}));
    const glm::vec3 p = gm->sponge->sponge->transform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, -1.7f);
    EXPECT_TRUE(gm->sponge->sponge->ActiveSelf());
    // Wearing the selected skin; the next wall's start replaces it rather than adding another.
    world->Step();
    engine::Transform& skins = gm->sponge->spongeParent->transform();
    ASSERT_EQ(skins.ChildCount(), 1);
    EXPECT_EQ(skins.GetChild(0).gameObject().name, Config::Stats::Instance().selectedSpongeId);
    gm->sponge->Init(4, 3, {0, 0});
    world->Step();
    EXPECT_EQ(skins.ChildCount(), 1);
}

}  // namespace
}  // namespace facadia::test
