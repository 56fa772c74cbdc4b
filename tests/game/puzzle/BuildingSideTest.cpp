// Walls made from level data: cell placement, the unpainted list, obstacles and gems.

#include "PuzzleFixture.h"

#include "engine/log/Log.h"

#include <stdexcept>

namespace facadia::test {
namespace {

// Loads small walls drawn as text and checks the grid, the list of unpainted cells and the look of
// single cells. The last string of a wall is its bottom row, y = 0. The levels are loaded without
// starting play, so the start cell is still unpainted and counts as such. Painting takes a cell
// off the unpainted list, which the level's total is summed from.
class BuildingSideTest : public PuzzleFixture {};

TEST_F(BuildingSideTest, CellsAreCentredOnTheWallOneUnitApart) {
    // Walls 0 and 2 are 3 wide, walls 1 and 3 are 4 wide, two rows each.
    Play({{"...", "S.."}, {"....", "S..."}, {"...", "S.."}, {"....", "S..."}}, 1, false);
    // A column lies at x - (width - 1) / 2: with 3 columns the first is at -1, with 4 it is at
    // -1.5.
    const struct {
        int wall;
        std::vector<float> xs;
    } cases[] = {{0, {-1.0f, 0.0f, 1.0f}}, {1, {-1.5f, -0.5f, 0.5f, 1.5f}}};
    for (const auto& c : cases) {
        for (int x = 0; x < static_cast<int>(c.xs.size()); ++x)
            for (int y = 0; y < 2; ++y) {
                const Manager::Cell& cell = Side(c.wall).CellAt(x, y);
                EXPECT_EQ(cell.x, x);
                EXPECT_EQ(cell.y, y);
                EXPECT_FLOAT_EQ(cell.transform().LocalPosition().x, c.xs[static_cast<std::size_t>(x)]);
                EXPECT_FLOAT_EQ(cell.transform().LocalPosition().y, static_cast<float>(y));
            }
    }
    // Each wall stands out by half its neighbour's width and is turned by its index x 90 degrees.
    EXPECT_FLOAT_EQ(Side(0).cellContainer->transform().LocalPosition().z, -2.0f);
    EXPECT_FLOAT_EQ(Side(1).cellContainer->transform().LocalPosition().z, -1.5f);
    EXPECT_EQ(Side(2).depth, 4);
    EXPECT_EQ(Side(3).depth, 3);
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 e = Side(k).transform().LocalEulerAngles();
        // Adding 360 before the remainder makes equal turns compare equal: -90 and 270 both give
        // 270.
        EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), std::fmod(k * 90.0f, 360.0f), 1e-3f) << "wall " << k;
    }
    EXPECT_EQ(gm->Footprint(), glm::ivec3(3, 2, 4));
}

TEST_F(BuildingSideTest, ObstaclesAreNeverUnpaintedAndPaintingIsIdempotent) {
    Play({{"S#", "*."}, Plain(2, 2), Plain(2, 2), Plain(2, 2)}, 1, false);
    Manager::BuildingSide& wall = Side(0);
    // Four cells less the obstacle at (1, 1); the start cell and the gem cell are both still to be
    // painted.
    ASSERT_EQ(wall.unpaintedCells().size(), 3u);
    EXPECT_TRUE(wall.IsBlock(1, 1));
    EXPECT_TRUE(wall.IsPainted({1, 1})) << "an obstacle counts as painted";
    EXPECT_TRUE(wall.IsGem(0, 0));
    EXPECT_FALSE(wall.IsPainted({0, 0})) << "a gem cell must be painted like any other";
    EXPECT_TRUE(wall.CellAt(1, 1).blockParent->ActiveSelf());
    EXPECT_EQ(wall.CellAt(1, 1).blockParent->transform().ChildCount(), 1) << "the block model";
    EXPECT_FALSE(wall.CellAt(0, 1).blockParent->ActiveSelf());
    EXPECT_TRUE(wall.CellAt(0, 0).gem->ActiveSelf());

    wall.PaintCell({1, 1});
    EXPECT_EQ(wall.unpaintedCells().size(), 3u);
    // The wall reports an obstacle as painted, yet the cell's own flag stays false, as no paint
    // was put on it.
    EXPECT_FALSE(wall.CellAt(1, 1).isPainted());
    wall.PaintCell({0, 0});
    wall.PaintCell({0, 0});
    // Two calls on one cell take it off the list once: 3 becomes 2.
    EXPECT_EQ(wall.unpaintedCells().size(), 2u);
    EXPECT_TRUE(wall.CellAt(0, 0).isPainted());
    EXPECT_EQ(wall.CellAt(0, 0).wall->sharedMaterial, gm->wetPaint->Step(0)) << "fresh paint is wet";
    EXPECT_EQ(wall.CellAt(1, 0).wall->sharedMaterial, gm->unPaintedMaterial);
    Run(Manager::WetPaint::kSettleSeconds);
    EXPECT_EQ(wall.CellAt(0, 0).wall->sharedMaterial, gm->coloredMaterial);

    wall.TagTheGemAsGained(0, 0);
    EXPECT_FALSE(wall.IsGem(0, 0));
    EXPECT_FALSE(wall.CellAt(0, 0).gem->ActiveSelf());
    // Taking the gem changes the gem only; the paint beneath it stays.
    EXPECT_TRUE(wall.IsPainted({0, 0}));
}

TEST_F(BuildingSideTest, APositionOutsideTheGridThrowsAndIsLogged) {
    Play({Plain(2, 2), Plain(2, 2), Plain(2, 2), Plain(2, 2)}, 1, false);
    engine::LogCapture log;
    // Columns run from 0 to 1 here, so 2 is the first one outside.
    EXPECT_THROW(Side(0).IsPainted({2, 0}), std::out_of_range);
    EXPECT_TRUE(log.Contains("outside the 2x2 grid", engine::LogLevel::Error));
    EXPECT_THROW(Side(0).IsBlock(0, -1), std::out_of_range);
    EXPECT_THROW(Side(0).PaintCell({5, 5}), std::out_of_range);
}

TEST_F(BuildingSideTest, ReloadingReplacesEveryCellOfThePreviousLevel) {
    Play({Plain(4, 3), Plain(2, 3), Plain(4, 3), Plain(2, 3)}, 1, false);
    // A frame passes before the children are counted, so that cells being removed are no longer
    // among them.
    world->Step();
    EXPECT_EQ(Side(0).cellContainer->transform().ChildCount(), 12);
    Play({Plain(2, 2), Plain(2, 2), Plain(2, 2), Plain(2, 2)}, 2, false);
    world->Step();
    EXPECT_EQ(Side(0).cellContainer->transform().ChildCount(), 4);
    EXPECT_EQ(Side(0).unpaintedCells().size(), 4u);
    EXPECT_EQ(gm->TotalUnpaintedCells(), 16);
}

}  // namespace
}  // namespace facadia::test
