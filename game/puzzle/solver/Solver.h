#pragma once
// Solving one wall: the fewest slides that paint every paintable cell.
//
// 1. The stop graph: the cells the sponge can come to rest on (from the start) and the slides
//    between them, each slide carrying the mask of cells it paints. Its strongly connected
//    components decide exactly whether the wall can be painted at all: a play is a walk that
//    stays in a component as long as it likes, then leaves it for good, so it follows one path
//    of the component graph, using every slide inside the components it passes and one slide
//    between each two. Most random walls fail here, without any search.
// 2. An upper bound, built along the path that check found (nearest unpainted slide first).
// 3. A best-first search over (sponge cell, painted mask) that only looks for something shorter
//    than the bound: states are taken in order of their slides so far plus a lower bound on the
//    slides still needed, and every state whose sum reaches the bound is cut. The lower bound is
//    the slides until the last unpainted cell can be painted, and the same for the last of two
//    and of three cells (each painted no sooner than the fewest slides from where the slide that
//    painted the one before it ends). Once the smallest sum left reaches the bound, the answer is
//    proven minimal; a search that would pass its state budget stops there and keeps the upper
//    bound, with that smallest sum as a proven lower bound.
//    Searching depth by depth instead (as the shipped sets were proven, and as the level
//    generator still does so that they regenerate), the cuts are the farthest cell, the pair
//    bound where asked, and a greedy matching of unpainted cells that share no row run and no
//    column run between obstacles (one slide paints within a single run, so it covers at most one
//    of them).

#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Mask.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Building {

struct SolveOptions {
    /// States the exact search may store before it gives up on proving the minimum.
    std::size_t maxStates = std::size_t{1} << 20;
    /// Seconds the exact search may run per wall before it gives up on proving (0: no limit).
    /// Off by default: with it, a verdict can depend on the machine's speed.
    double maxSeconds = 0;
    /// False gives the plain breadth-first search: no component check, no bound, no pruning.
    bool prune = true;
    /// States kept per depth by the beam search that tightens the upper bound (0: none).
    std::size_t beamWidth = 256;
    /// Cut with the bounds on pairs and triples of cells too. The level generator turns it off: which walls
    /// it accepts depends on what the search proves within its budget, and the shipped sets
    /// were made without this bound (with it they would not regenerate to the same files).
    bool pairBound = true;
    /// Take states best first (see the file comment). False searches depth by depth, as the
    /// shipped sets were proven; the level generator keeps that, for the same reason as above.
    bool bestFirst = true;
    /// A line already known to paint the rest from the root (letters of "UDLR"), or empty: the
    /// search then only looks for something shorter. It must be a line that does finish.
    std::string knownLine;
};

struct Solution {
    enum class Verdict { Solved, Unsolvable, Unknown, Invalid };
    Verdict verdict = Verdict::Invalid;
    /// The slides as letters of "UDLR"; a witness whenever the verdict is Solved.
    std::string moves;
    /// True when no shorter sequence exists.
    bool minimal = false;
    /// A proven lower bound on the number of slides (equal to the length when minimal).
    int lowerBound = 0;
    /// States the search stored.
    std::size_t states = 0;
    /// Successor states the search looked at (stored, already seen or cut).
    std::size_t examined = 0;
    /// Why the wall could not be judged (Invalid or Unknown).
    std::string why;

    /// Slides of the witness.
    int Length() const { return static_cast<int>(moves.size()); }
    /// True when the wall can be painted and `moves` does it.
    bool Solved() const { return verdict == Verdict::Solved; }
};

class Solver {
public:
    /// Prepares the slide tables of `wall`; a wall the solver cannot take gives Invalid verdicts.
    explicit Solver(const Wall& wall);

    /// Solves the wall from its start cell (see the file comment for the steps).
    Solution Solve(const SolveOptions& options = {}) const;
    /// Solves the rest of the wall with the sponge on `at` and the cells of `painted` painted
    /// (`at` among them): the fewest further slides. `at` must be a cell play can reach.
    Solution SolveFrom(glm::ivec2 at, Mask painted, const SolveOptions& options = {}) const;
    /// The paint of a wall model as a mask (the wall must fit the solver).
    static Mask PaintedMask(const Wall& wall);
    /// The exact component check alone: can every paintable cell be painted?
    bool CanPaintAll() const;
    /// Cells where the sponge can come to rest, starting cell included.
    int StopCells() const { return static_cast<int>(_stops.size()); }

    /// True when `moves` played from the start cell paints every paintable cell of `wall`.
    static bool Replay(const Wall& wall, const std::string& moves);
    /// The wall the solver plays on.
    const Wall& GetWall() const { return _wall; }

private:
    struct Slide {
        int to = -1;  // -1: the sponge cannot move that way
        Mask paints = 0;
    };
    struct CrossSlide {
        int from;
        Dir dir;
        int toComponent;
    };
    struct Component {
        std::vector<int> cells;
        Mask inside = 0;     // painted by slides that stay inside the component
        Mask reachable = 0;  // painted by any slide from here on
        std::vector<CrossSlide> exits;
    };
    // Where a search begins: the sponge's cell and what is painted already.
    struct Root {
        int pos;
        Mask painted;
    };
    struct Stage {
        int component;
        int enterFrom = -1;  // the slide into this component (none for the first)
        Dir enterDir = Dir::Up;
    };

    const Slide& SlideAt(int cell, Dir d) const { return _slides[static_cast<std::size_t>(cell) * 4 + static_cast<std::size_t>(d)]; }
    void BuildSlides();
    void BuildComponents();
    enum class PathResult { Found, None, Unknown };
    PathResult FindPath(const Root& root, std::vector<Stage>& path) const;
    std::string BuildUpperBound(const Root& root, const std::vector<Stage>& path) const;
    std::string BeamSearch(const Root& root, std::size_t width, int limit) const;
    // A matching of unpainted cells that no two slides can share.
    int LowerBound(Mask unpainted) const;
    // Slides until the last of the unpainted cells can be painted, from stop cell `pos`.
    int FarthestCell(Mask unpainted, int pos, int* which = nullptr) const;
    // Slides until unpainted cell `a` and every other one are both painted, from stop cell `pos`;
    // `partner` gets the other cell of the pair that needs the most.
    int PairBound(Mask unpainted, int pos, int a, int* partner = nullptr) const;
    // Slides until unpainted cells `a`, `b` and every other one are all painted, from `pos`, or
    // `floor` when that is more; stops once it reaches `cap`.
    int TripleBound(Mask unpainted, int pos, int a, int b, int floor, int cap) const;
    // The fewest slides still needed from `pos` with `painted` painted, at least; stops adding
    // terms once it reaches `cap`. kNoWay when some cell can no longer be painted from there.
    int RestBound(Mask painted, int pos, int cap, bool pairs) const;
    Solution Search(const Root& root, const SolveOptions& options, int upper, std::string upperMoves) const;
    Solution BestFirst(const Root& root, const SolveOptions& options, int upper, std::string upperMoves) const;
    Solution SolveRoot(const Root& root, const SolveOptions& options) const;

    Wall _wall;
    bool _valid = false;
    std::string _invalidWhy;
    Mask _all = 0;
    std::vector<Slide> _slides;           // 4 per cell
    std::vector<int> _stops;              // reachable rest cells, start first
    std::vector<int> _componentOf;        // per cell, -1 when not a stop cell
    std::vector<Component> _components;   // in reverse topological order (sinks first)
    std::vector<Mask> _rowRuns;           // cells of each maximal horizontal run
    std::vector<std::uint8_t> _columnRunOf;  // per cell: its vertical run
    std::vector<std::uint8_t> _slidesToPaint;  // [stop cell * cells + cell]: fewest slides that paint it
    std::vector<std::array<int, 4>> _paintEnds;  // per cell: where the slides that paint it end (-1: none)
    std::vector<Mask> _sharesSlide;              // per cell: the cells some slide paints with it
    std::vector<std::uint8_t> _afterPainting;    // [a * cells + b]: fewest slides to b from where a's slides end
    std::vector<std::uint8_t> _beforePainting;   // [b * cells + a]: the same, transposed
};

}  // namespace Building
