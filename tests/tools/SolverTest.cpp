#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"
#include "tools/levels/Generator.h"

#include "support/RandomWall.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <utility>

using namespace Building;
using facadia::levels::Rng;

namespace {

// An exhaustive search written apart from the solver: it plays slides on the grid itself, cell by
// cell, over every (position, painted cells) state, with no tables, bounds or pruning.
// Returns -1 when no sequence paints the wall.
int BruteForceMinimum(const Wall& w) {
    using State = std::pair<int, std::vector<bool>>;
    std::vector<bool> painted(static_cast<std::size_t>(w.Cells()), false);
    painted[static_cast<std::size_t>(w.StartIndex())] = true;
    auto done = [&](const std::vector<bool>& p) {
        for (int i = 0; i < w.Cells(); ++i)
            if (!w.IsBlockAt(i) && !p[static_cast<std::size_t>(i)]) return false;
        return true;
    };
    if (done(painted)) return 0;
    std::set<State> seen{{w.StartIndex(), painted}};
    std::deque<std::pair<State, int>> queue{{{w.StartIndex(), painted}, 0}};
    const int dx[] = {0, 0, -1, 1}, dy[] = {1, -1, 0, 0};
    while (!queue.empty()) {
        auto [state, depth] = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            int x = state.first % w.Width(), y = state.first / w.Width();
            std::vector<bool> p = state.second;
            bool moved = false;
            while (true) {
                const int nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= w.Width() || ny >= w.Height() || w.IsBlockAt(w.Index(nx, ny))) break;
                x = nx, y = ny, moved = true;
                p[static_cast<std::size_t>(w.Index(x, y))] = true;
            }
            if (!moved) continue;
            if (done(p)) return depth + 1;
            State next{w.Index(x, y), p};
            if (seen.insert(next).second) queue.push_back({next, depth + 1});
        }
    }
    return -1;
}

using facadia::test::RandomWall;

}  // namespace

TEST(Solver, SmallWallsHaveTheirKnownMinimum) {
    struct Case {
        const char* picture;
        int minimum;  // -1: cannot be fully painted
    } cases[] = {
        {"S\n", 0},
        {"S..\n", 1},
        {"...\n"
         "S..\n",
         3},
        {"..#.\n"
         "S.#.\n",
         -1},  // the right column is walled off
        {".#.\n"
         "...\n"
         "S#.\n",
         -1},  // the sponge can only go up and down the left column
        {"S.#\n"
         "..#\n",
         3},
    };
    for (const Case& c : cases) {
        const Wall w = Wall::FromText(c.picture);
        ASSERT_GT(w.Cells(), 0) << c.picture;
        const Solution s = Solver(w).Solve();
        EXPECT_EQ(BruteForceMinimum(w), c.minimum) << "fixture disagrees with brute force:\n" << c.picture;
        if (c.minimum < 0) {
            EXPECT_EQ(s.verdict, Solution::Verdict::Unsolvable) << c.picture;
            EXPECT_FALSE(Solver(w).CanPaintAll()) << c.picture;
            continue;
        }
        ASSERT_TRUE(s.Solved()) << c.picture;
        EXPECT_EQ(s.Length(), c.minimum) << c.picture;
        EXPECT_TRUE(s.minimal) << c.picture;
        EXPECT_TRUE(Solver::Replay(w, s.moves)) << c.picture << s.moves;
    }
}

TEST(Solver, AgreesWithBruteForceOnEverySmallRandomWall) {
    Rng rng(2024);
    int solvable = 0, unsolvable = 0;
    for (int i = 0; i < 400; ++i) {
        const int width = 1 + rng.Below(4), height = 1 + rng.Below(4);
        const Wall w = RandomWall(rng, width, height, rng.Below(width * height / 3 + 1));
        const int expected = BruteForceMinimum(w);
        const Solver solver(w);
        const Solution pruned = solver.Solve();
        SolveOptions plainOptions;
        plainOptions.prune = false;
        const Solution plain = solver.Solve(plainOptions);
        EXPECT_EQ(solver.CanPaintAll(), expected >= 0) << w.Draw();
        if (expected < 0) {
            ++unsolvable;
            EXPECT_EQ(pruned.verdict, Solution::Verdict::Unsolvable) << w.Draw();
            EXPECT_EQ(plain.verdict, Solution::Verdict::Unsolvable) << w.Draw();
            continue;
        }
        ++solvable;
        ASSERT_TRUE(pruned.Solved() && plain.Solved()) << w.Draw();
        EXPECT_EQ(pruned.Length(), expected) << w.Draw();
        EXPECT_EQ(plain.Length(), expected) << w.Draw();
        EXPECT_TRUE(pruned.minimal && plain.minimal) << w.Draw();
        EXPECT_TRUE(Solver::Replay(w, pruned.moves)) << w.Draw() << pruned.moves;
    }
    // Both verdicts must have been exercised for the comparison to mean anything.
    EXPECT_GT(solvable, 100);
    EXPECT_GT(unsolvable, 20);
}

TEST(Solver, AgreesWithThePlainSearchOnWallsPastTheFirstShortSearch) {
    // Walls big enough that the pruned search needs its second, beam-tightened round; the plain
    // breadth-first search (itself checked against brute force above) is the reference.
    const Wall fixture = Wall::FromText(
        "......\n"
        ".#..S#\n"
        ".#....\n"
        "....#.\n"
        "......\n"
        "#.....\n"
        "..#..#\n"
        ".....#\n");
    std::vector<Wall> walls{fixture};
    Rng rng(99);
    while (walls.size() < 12) {
        Wall w = RandomWall(rng, 6, 7, 6);
        if (Solver(w).CanPaintAll()) walls.push_back(std::move(w));
    }
    SolveOptions plain;
    plain.prune = false;
    plain.maxStates = std::size_t{1} << 22;
    for (const Wall& w : walls) {
        const Solver solver(w);
        const Solution reference = solver.Solve(plain);
        ASSERT_TRUE(reference.Solved()) << w.Draw();
        for (std::size_t beam : {std::size_t{0}, std::size_t{256}}) {
            SolveOptions options;
            options.beamWidth = beam;
            const Solution s = solver.Solve(options);
            ASSERT_TRUE(s.Solved()) << w.Draw();
            EXPECT_TRUE(s.minimal) << w.Draw();
            EXPECT_EQ(s.Length(), reference.Length()) << "beam " << beam << "\n" << w.Draw();
            EXPECT_TRUE(Solver::Replay(w, s.moves)) << w.Draw();
        }
    }
}

TEST(Solver, OverItsStateBudgetItKeepsAWitnessAsAnUpperBound) {
    Rng rng(7);
    int checked = 0;
    for (int i = 0; i < 2000 && checked < 5; ++i) {
        const Wall w = RandomWall(rng, 6, 8, 6);
        const Solver solver(w);
        if (!solver.CanPaintAll()) continue;
        const Solution exact = solver.Solve();
        SolveOptions tight;
        tight.maxStates = 8;
        tight.beamWidth = 0;
        const Solution bounded = solver.Solve(tight);
        ASSERT_TRUE(exact.Solved() && exact.minimal);
        ASSERT_TRUE(bounded.Solved());
        EXPECT_TRUE(Solver::Replay(w, bounded.moves));
        EXPECT_GE(bounded.Length(), exact.Length());
        EXPECT_LE(bounded.lowerBound, exact.Length());
        EXPECT_EQ(bounded.minimal, bounded.Length() == exact.Length() && bounded.lowerBound == bounded.Length());
        if (!bounded.minimal) ++checked;
    }
    EXPECT_EQ(checked, 5) << "no wall needed more than the tiny budget";
}

TEST(Solver, RefusesWallsItCannotTake) {
    EXPECT_EQ(Solver(Wall(11, 11)).Solve().verdict, Solution::Verdict::Invalid);
    Wall onBlock = Wall::FromText("S.\n");
    onBlock.SetBlock(0, 0, true);
    EXPECT_EQ(Solver(onBlock).Solve().verdict, Solution::Verdict::Invalid);
    EXPECT_FALSE(Solver::Replay(Wall::FromText("S.\n"), "X"));
}
