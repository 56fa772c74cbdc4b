/*
 * Checks the wall model, the solver and the slide hint against references that grow from simple to
 * fast. A cell-by-cell slide is compared with the wall model and also drives an exhaustive search.
 * That search checks the solver with and without pruning on small walls, and the unpruned solver
 * then serves as the reference on walls too large for brute force. Random walls come from fixed
 * seeds, and the tests that skip unsuitable walls count the useful ones, so that a loop which
 * skipped everything cannot pass.
 */
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/SlideHint.h"
#include "game/puzzle/solver/Solver.h"
#include "tools/levels/Generator.h"

#include "support/RandomWall.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <set>
#include <utility>

using namespace Building;
using facadia::levels::Rng;

namespace {

// A slide played on the grid itself, cell by cell, written apart from the wall model: where the
// sponge at cell `from` ends in direction `d`, painting into `p` on the way.
int BruteSlide(const Wall& w, int from, int d, std::vector<bool>& p) {
    // Direction 0 raises y, 1 lowers it, 2 lowers x and 3 raises x. The tests cast the same
    // numbers to `Dir`, so the two orders must agree.
    const int dx[] = {0, 0, -1, 1}, dy[] = {1, -1, 0, 0};
    int x = from % w.Width(), y = from / w.Width();
    while (true) {
        const int nx = x + dx[d], ny = y + dy[d];
        // The next cell is tested before the move, so the sponge ends on the last free cell, or
        // stays at `from` if blocked at once. The bounds come first so that `Index` is only given
        // cells on the grid.
        if (nx < 0 || ny < 0 || nx >= w.Width() || ny >= w.Height() || w.IsBlockAt(w.Index(nx, ny))) break;
        x = nx, y = ny;
        // Only cells entered are painted, not `from` itself; a caller that wants the start painted
        // must do so first.
        p[static_cast<std::size_t>(w.Index(x, y))] = true;
    }
    return w.Index(x, y);
}

// An exhaustive search written apart from the solver: it plays BruteSlide over every
// (position, painted cells) state, with no tables, bounds or pruning.
// Returns -1 when no sequence paints the wall.
int BruteForceMinimum(const Wall& w, int from, std::vector<bool> painted) {
    using State = std::pair<int, std::vector<bool>>;
    // Obstacles are skipped, so a wall is finished when its free cells alone are painted.
    auto done = [&](const std::vector<bool>& p) {
        for (int i = 0; i < w.Cells(); ++i)
            if (!w.IsBlockAt(i) && !p[static_cast<std::size_t>(i)]) return false;
        return true;
    };
    // The loop below tests for the end only after a slide, so a wall that is already finished has
    // to be answered here.
    if (done(painted)) return 0;
    // States are recorded when they are queued, so none is queued twice and the search ends even
    // on a wall that cannot be finished.
    std::set<State> seen{{from, painted}};
    std::deque<std::pair<State, int>> queue{{{from, painted}, 0}};
    while (!queue.empty()) {
        // `auto` without a reference copies the entry, which therefore outlives the pop on the
        // next line.
        auto [state, depth] = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            std::vector<bool> p = state.second;
            const int to = BruteSlide(w, state.first, d, p);
            if (to == state.first) continue;
            // The queue is first in, first out, so depths never decrease and the first finish
            // found is a shortest one. On "S.." the slide to the right finishes from depth 0,
            // which gives 1.
            if (done(p)) return depth + 1;
            State next{to, p};
            if (seen.insert(next).second) queue.push_back({next, depth + 1});
        }
    }
    return -1;
}

// Starts from the wall's start cell, which counts as painted before any slide; a wall of one free
// cell therefore needs 0.
int BruteForceMinimum(const Wall& w) {
    std::vector<bool> painted(static_cast<std::size_t>(w.Cells()), false);
    painted[static_cast<std::size_t>(w.StartIndex())] = true;
    return BruteForceMinimum(w, w.StartIndex(), painted);
}

using facadia::test::RandomWall;

}  // namespace

// Each count is held against both brute force and the solver. For the 3 x 2 wall with S at the
// bottom left, right paints the bottom row, up paints the corner and left paints the rest: 3
// slides.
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
        // A picture that cannot be read gives a wall without cells, which must not pass for a real
        // case.
        ASSERT_GT(w.Cells(), 0) << c.picture;
        const Solution s = Solver(w).Solve();
        // Separates a wrong count in the table above from a wrong answer by the solver.
        EXPECT_EQ(BruteForceMinimum(w), c.minimum) << "fixture disagrees with brute force:\n" << c.picture;
        if (c.minimum < 0) {
            EXPECT_EQ(s.verdict, Solution::Verdict::Unsolvable) << c.picture;
            EXPECT_FALSE(Solver(w).CanPaintAll()) << c.picture;
            continue;
        }
        ASSERT_TRUE(s.Solved()) << c.picture;
        EXPECT_EQ(s.Length(), c.minimum) << c.picture;
        EXPECT_TRUE(s.minimal) << c.picture;
        // The length alone does not show that the moves work, so they are played back on the wall.
        EXPECT_TRUE(Solver::Replay(w, s.moves)) << c.picture << s.moves;
    }
}

TEST(Solver, AgreesWithBruteForceOnEverySmallRandomWall) {
    Rng rng(2024);
    int solvable = 0, unsolvable = 0;
    for (int i = 0; i < 400; ++i) {
        const int width = 1 + rng.Below(4), height = 1 + rng.Below(4);
        // At most about a third of the cells are obstacles: 0 to 5 on a 4 x 4 wall, and 0 on a 1 x
        // 1. A free cell must remain, because RandomWall draws until it finds one for the start.
        const Wall w = RandomWall(rng, width, height, rng.Below(width * height / 3 + 1));
        const int expected = BruteForceMinimum(w);
        const Solver solver(w);
        const Solution pruned = solver.Solve();
        SolveOptions plainOptions;
        plainOptions.prune = false;
        const Solution plain = solver.Solve(plainOptions);
        // The quick reachability answer must match the full search in both directions, as other
        // tests use it to choose their walls.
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
    // breadth-first search (itself checked against brute force above) is the reference for the
    // best-first search and for the depth-by-depth one the level generator uses.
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
    // Walls that cannot be painted are drawn again, which leaves the fixture and eleven random
    // walls.
    while (walls.size() < 12) {
        Wall w = RandomWall(rng, 6, 7, 6);
        if (Solver(w).CanPaintAll()) walls.push_back(std::move(w));
    }
    SolveOptions plain;
    plain.prune = false;
    // Lets the reference search go up to 4,194,304 states.
    plain.maxStates = std::size_t{1} << 22;
    for (const Wall& w : walls) {
        const Solver solver(w);
        const Solution reference = solver.Solve(plain);
        ASSERT_TRUE(reference.Solved()) << w.Draw();
        // Two search orders with two beam widths make four runs for each wall. Shortest solutions
        // can differ in their moves, so lengths are compared and the moves are replayed.
        for (const bool bestFirst : {true, false})
            for (std::size_t beam : {std::size_t{0}, std::size_t{256}}) {
                SolveOptions options;
                options.beamWidth = beam;
                options.bestFirst = bestFirst;
                const Solution s = solver.Solve(options);
                ASSERT_TRUE(s.Solved()) << w.Draw();
                EXPECT_TRUE(s.minimal) << w.Draw();
                EXPECT_EQ(s.Length(), reference.Length()) << "beam " << beam << ", best first " << bestFirst << "\n" << w.Draw();
                EXPECT_TRUE(Solver::Replay(w, s.moves)) << w.Draw();
            }
    }
}

TEST(Solver, OverItsStateBudgetItKeepsAWitnessAsAnUpperBound) {
    Rng rng(7);
    int checked = 0;
    // Stops after five walls that count, or after 2000 draws, so a seed that yields too few fails
    // at the end instead of looping forever.
    for (int i = 0; i < 2000 && checked < 5; ++i) {
        const Wall w = RandomWall(rng, 6, 8, 6);
        const Solver solver(w);
        if (!solver.CanPaintAll()) continue;
        const Solution exact = solver.Solve();
        ASSERT_TRUE(exact.Solved() && exact.minimal);
        // The lower bound a stopped search proves grows with its budget, and never passes the
        // true minimum.
        for (const std::size_t budget : {8, 200, 2000}) {
            SolveOptions tight;
            tight.maxStates = budget;
            tight.beamWidth = 0;
            const Solution bounded = solver.Solve(tight);
            // A search that runs out of states must still return moves that finish the wall. Their
            // length is then an upper bound on the minimum.
            ASSERT_TRUE(bounded.Solved());
            EXPECT_TRUE(Solver::Replay(w, bounded.moves));
            EXPECT_GE(bounded.Length(), exact.Length());
            EXPECT_LE(bounded.lowerBound, exact.Length()) << "budget " << budget << "\n" << w.Draw();
            // A result may be called minimal only if its length is the true minimum and its own
            // lower bound has reached it. With a minimum of 9, finding 9 slides but proving only 8
            // is not enough.
            EXPECT_EQ(bounded.minimal, bounded.Length() == exact.Length() && bounded.lowerBound == bounded.Length());
            // Counting at the smallest budget alone means a wall is counted at most once, and only
            // if that budget was too small to settle it.
            if (!bounded.minimal && budget == 8) ++checked;
        }
    }
    EXPECT_EQ(checked, 5) << "no wall needed more than the tiny budget";
}

TEST(Solver, FromAnyStatePlayReachesItsBoundNeverPassesTheFewestSlidesLeft) {
    // The bound a search stops with is where its cuts come from: on states reached by random
    // play, a stopped search's bound may never pass the plain search's count of slides left,
    // and a search left to finish must find that count.
    Rng rng(4242);
    SolveOptions plain;
    plain.prune = false;
    int states = 0, informative = 0;
    for (int i = 0; i < 2000 && states < 200; ++i) {
        Wall w = RandomWall(rng, 5 + rng.Below(2), 5 + rng.Below(2), 2 + rng.Below(3));
        const Solver solver(w);
        if (!solver.CanPaintAll()) continue;
        glm::ivec2 at = w.Start();
        // A slide does not paint the cell it leaves from, so the start is painted here, or the
        // masks below would lack it.
        w.Paint(at.x, at.y);
        for (int step = 0; step < 6 && !w.Done(); ++step) {
            // The solver was built before any play, so the position and the painted cells are
            // handed over on each call.
            const Solution exact = solver.SolveFrom(at, Solver::PaintedMask(w), plain);
            // Random play can reach a state from which the wall can no longer be finished; there
            // is no count to compare there, so it is passed over.
            if (exact.Solved()) {
                ++states;
                for (const std::size_t budget : {1, 40}) {
                    SolveOptions tight;
                    tight.maxStates = budget;
                    const Solution bounded = solver.SolveFrom(at, Solver::PaintedMask(w), tight);
                    EXPECT_LE(bounded.lowerBound, exact.Length()) << "budget " << budget << " at step " << step << "\n" << w.Draw();
                    // Counts bounds above half the true answer: with 7 slides left, a bound of 4
                    // counts and 3 does not. Each state is tried with two budgets, so the final
                    // check asks that more than half of all the bounds count.
                    informative += bounded.lowerBound * 2 > exact.Length();
                }
                const Solution full = solver.SolveFrom(at, Solver::PaintedMask(w));
                EXPECT_TRUE(full.minimal);
                EXPECT_EQ(full.Length(), exact.Length()) << "at step " << step << "\n" << w.Draw();
            }
            const auto d = static_cast<Dir>(rng.Below(4));
            // A blocked direction uses up a step without moving, and the same state is then
            // checked again.
            if (w.SlideLength(at, d) > 0) at = w.Play(at, d);
        }
    }
    EXPECT_GE(states, 200);
    EXPECT_GT(informative, states) << "the bounds must be near enough the answer to cut anything";
}

TEST(Solver, RefusesWallsItCannotTake) {
    EXPECT_EQ(Solver(Wall(11, 11)).Solve().verdict, Solution::Verdict::Invalid);
    Wall onBlock = Wall::FromText("S.\n");
    // The block is set after the picture is read, which leaves the start cell on an obstacle.
    onBlock.SetBlock(0, 0, true);
    EXPECT_EQ(Solver(onBlock).Solve().verdict, Solution::Verdict::Invalid);
    // A letter that is no direction makes the replay fail.
    EXPECT_FALSE(Solver::Replay(Wall::FromText("S.\n"), "X"));
}

TEST(WallRules, SlidesStopAndPaintAsTheCellByCellPlayDoes) {
    // Every cell and direction of random walls, played on the model and by hand from the same
    // paint; the model also keeps its counts.
    Rng rng(31);
    for (int i = 0; i < 60; ++i) {
        const int width = 1 + rng.Below(7), height = 1 + rng.Below(7);
        Wall w = RandomWall(rng, width, height, rng.Below(width * height / 3 + 1));
        // Both sides begin with no paint, not even on the start cell, and keep theirs through all
        // the slides of a wall, so a difference in one slide also shows in the totals below.
        std::vector<bool> expected(static_cast<std::size_t>(w.Cells()), false);
        for (int from = 0; from < w.Cells(); ++from) {
            if (w.IsBlockAt(from)) continue;
            for (int d = 0; d < 4; ++d) {
                const glm::ivec2 at(from % width, from / width);
                const int end = BruteSlide(w, from, d, expected);
                const glm::ivec2 stop = w.Play(at, static_cast<Dir>(d));
                ASSERT_EQ(w.Index(stop.x, stop.y), end) << w.Draw() << "from " << from << " dir " << d;
                // A slide changes only one coordinate, so one of the two terms is 0 and the sum is
                // the number of cells travelled.
                EXPECT_EQ(w.SlideLength(at, static_cast<Dir>(d)), std::abs(stop.x - at.x) + std::abs(stop.y - at.y));
            }
        }
        // Counted afresh from the hand-played cells, to test the totals the wall keeps up to date
        // as it is painted.
        int painted = 0;
        for (int c = 0; c < w.Cells(); ++c) {
            EXPECT_EQ(w.IsPaintedAt(c), static_cast<bool>(expected[static_cast<std::size_t>(c)])) << w.Draw() << c;
            painted += expected[static_cast<std::size_t>(c)];
        }
        EXPECT_EQ(w.PaintedCount(), painted);
        EXPECT_EQ(w.Done(), painted == w.PaintableCount());
    }
}

TEST(WallRules, PaintBlocksAndLevelCodesKeepTheCountsTrue) {
    FacadiaEditor::Scripts::LevelSide side(3, 2);
    // The first index is the column and the second the row, and the drawing puts the highest row
    // first. Cell (0, 1) is therefore the `#` at the top left, and the gem at (1, 0) is the `$`
    // below.
    side[0][1] = "gemblock";
    side[1][0] = "redgem";
    side[2][1] = "window";
    side.spongePosition = {1, 0};
    Wall w = Wall::FromSide(side);
    EXPECT_EQ(w.Draw(), "#..\n.$.\n");
    // Six cells less one obstacle; the gem and the window both take paint.
    EXPECT_EQ(w.PaintableCount(), 5);
    EXPECT_TRUE(w.Paint(1, 0));
    EXPECT_FALSE(w.Paint(1, 0)) << "painted once";
    EXPECT_FALSE(w.Paint(0, 1)) << "an obstacle takes no paint";
    EXPECT_EQ(w.UnpaintedCount(), 4);
    w.SetBlock(1, 0, true);  // a painted gem cell turned obstacle loses both
    EXPECT_EQ(w.PaintedCount(), 0);
    EXPECT_EQ(w.PaintableCount(), 4);
    EXPECT_FALSE(w.IsGem(1, 0));
    // Columns run from 0 to 2. Unchecked, column 3 of row 0 would fall on index 3, which is cell
    // (0, 1).
    EXPECT_THROW(w.IsPainted(3, 0), std::out_of_range);
    EXPECT_THROW(w.Paint(0, -1), std::out_of_range);
    EXPECT_EQ(Wall::FromText("S.\n...\n").Cells(), 0) << "a ragged picture is no wall";
}

TEST(SlideHint, AfterAWrongSlideTheHintStartsAShortestLine) {
    // Every position of the solver's line on small random walls, and every wrong slide from it:
    // the hint's slide must leave exactly one slide less to go, by the brute force's count.
    Rng rng(57);
    int hinted = 0, hopeless = 0;
    for (int i = 0; i < 80; ++i) {
        const int width = 2 + rng.Below(3), height = 2 + rng.Below(3);
        const Wall layout = RandomWall(rng, width, height, rng.Below(width * height / 4 + 1));
        const Solution line = Solver(layout).Solve();
        if (!line.Solved()) continue;
        // One query serves the whole wall and is asked about many painted states of it.
        const SlideHintQuery query(layout);
        Wall wall = layout;
        glm::ivec2 at = wall.Start();
        wall.Paint(at.x, at.y);
        for (char letter : line.moves) {
            // All four directions are tried, including the one the solver's line takes next.
            for (int d = 0; d < 4; ++d) {
                if (wall.SlideLength(at, static_cast<Dir>(d)) == 0) continue;
                // Played on a copy, so that `wall` stays on the solver's line for the other
                // directions and the next letter.
                Wall wrong = wall;
                const glm::ivec2 to = wrong.Play(at, static_cast<Dir>(d));
                std::vector<bool> painted(static_cast<std::size_t>(wrong.Cells()));
                for (int c = 0; c < wrong.Cells(); ++c) painted[static_cast<std::size_t>(c)] = wrong.IsPaintedAt(c);
                const int expected = BruteForceMinimum(wrong, wrong.Index(to.x, to.y), painted);
                const SlideHint hint = query.Next(to, wrong);
                ASSERT_TRUE(hint.known);
                EXPECT_EQ(hint.finishable, expected >= 0) << wrong.Draw();
                // 0 means the slide finished the wall and -1 that it can no longer be finished.
                // Neither has a next slide, but only the first is finishable.
                if (expected <= 0) {
                    hopeless += expected < 0;
                    EXPECT_FALSE(hint.next) << wrong.Draw();
                    continue;
                }
                ASSERT_TRUE(hint.next) << wrong.Draw();
                EXPECT_TRUE(hint.shortest);
                EXPECT_EQ(hint.slidesLeft, expected) << wrong.Draw();
                Wall after = wrong;
                const glm::ivec2 next = after.Play(to, *hint.next);
                for (int c = 0; c < after.Cells(); ++c) painted[static_cast<std::size_t>(c)] = after.IsPaintedAt(c);
                // A slide on a shortest line lowers the count by exactly one: with 4 left before
                // it, 3 must be left after it. A count still at 4 would mean a wasted slide.
                EXPECT_EQ(BruteForceMinimum(after, after.Index(next.x, next.y), painted), expected - 1)
                    << wrong.Draw() << "hint " << kDirLetters[static_cast<int>(*hint.next)];
                ++hinted;
            }
            at = wall.Play(at, *DirOf(letter));
        }
    }
    EXPECT_GT(hinted, 200);
    EXPECT_GT(hopeless, 5) << "some wrong slides must cut a wall off for the check to mean anything";
}
