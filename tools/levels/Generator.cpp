/*
 * Builds random walls by trial: obstacles, a start and gems are strewn over an empty grid, the
 * solver judges the result, and the first wall that meets the request is kept. MakeLevel does this
 * for four walls in turn, turns each into a level side and adds up their slides. The random
 * choices come from the single stream in _rng, so adding, dropping or reordering a draw changes
 * whatever is made after it. _made keeps the drawings of accepted walls and bars repeats.
 */
#include "tools/levels/Generator.h"

#include <cmath>

namespace facadia::levels {

using namespace FacadiaEditor::Scripts;
using Building::Solution;
using Building::SolveOptions;
using Building::Solver;
using Building::Wall;

std::uint64_t Rng::Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::Below(int n) {
    return static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

bool Rng::Chance(double p) {
    // The top 53 bits fit a double exactly, so the value lies in [0, 1): p = 0 is never true and p
    // = 1 always is.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p;
}

std::optional<GeneratedWall> Generator::MakeWall(const WallRequest& request, int attempts) {
    const int cells = request.width * request.height;
    // One cell must stay open for the start, so a 3 x 4 wall takes at most 11 obstacles.
    if (request.width <= 0 || request.height <= 0 || cells > Building::kMaxCells || request.obstacles < 0 || request.obstacles >= cells)
        return std::nullopt;
    SolveOptions options;
    options.maxStates = request.maxStates;
    // Which walls are accepted depends on what the search proves within its budget: search as
    // the shipped sets were made, so that they regenerate to the same files.
    options.pairBound = false;
    options.bestFirst = false;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Wall w(request.width, request.height);
        std::vector<std::uint8_t> block(static_cast<std::size_t>(cells), 0);
        for (int placed = 0; placed < request.obstacles;) {
            const auto i = static_cast<std::size_t>(_rng.Below(cells));
            if (!block[i]) {
                block[i] = 1;
                w.SetBlock(static_cast<int>(i) % request.width, static_cast<int>(i) / request.width, true);
                ++placed;
            }
        }
        std::vector<int> open;
        for (int i = 0; i < cells; ++i)
            if (!block[static_cast<std::size_t>(i)]) open.push_back(i);
        const int start = open[static_cast<std::size_t>(_rng.Below(static_cast<int>(open.size())))];
        w.SetStart({start % request.width, start / request.width});
        // Stops once every open cell but the start holds a gem, or the draws would never end: 5
        // gems asked for on 3 open cells become 2.
        for (int placed = 0; placed < request.gems && placed + 1 < static_cast<int>(open.size());) {
            const int i = open[static_cast<std::size_t>(_rng.Below(static_cast<int>(open.size())))];
            if (i != start && !w.IsGemAt(i)) {
                w.SetGem(i % request.width, i / request.width, true);
                ++placed;
            }
        }
        if (_made.count(w.Draw())) continue;
        Solver solver(w);
        if (!solver.CanPaintAll()) continue;
        Solution s = solver.Solve(options);
        // A length not proven minimal within the state limit is refused, because MakeLevel builds
        // budgets on it.
        if (!s.Solved() || !s.minimal) continue;
        if (s.Length() < request.minSlides || s.Length() > request.maxSlides) continue;
        // The drawing must be taken before w is moved from on the next line.
        _made.insert(w.Draw());
        return GeneratedWall{std::move(w), std::move(s)};
    }
    return std::nullopt;
}

LevelSide Generator::ToSide(const Wall& wall) {
    LevelSide side(wall.Width(), wall.Height());
    for (int x = 0; x < wall.Width(); ++x)
        for (int y = 0; y < wall.Height(); ++y) {
            std::string& code = side[x][static_cast<std::size_t>(y)];
            // An obstacle or a plain cell uses one draw and a gem none, so this order of tests is
            // part of what a seed reproduces.
            if (wall.IsBlock(x, y)) code = kBlockCodes[_rng.Below(4)];
            else if (wall.IsGem(x, y)) code = "gem";
            else if (_rng.Chance(0.08)) code = "window";  // a painted window frame, not an obstacle
        }
    side.spongePosition = wall.Start();
    return side;
}

std::optional<GeneratedLevel> Generator::MakeLevel(const LevelRequest& request, int attempts) {
    GeneratedLevel out;
    FacadiaLevel& level = out.level;
    level.width = request.width;
    level.depth = request.depth;
    level.height = request.height;
    level.roof = request.roof;
    level.type = request.type;
    level.isCreated = true;
    level.itsChallenging = request.challenging;
    level.requireAd = request.requireAd;
    for (int k = 0; k < 4; ++k) {
        WallRequest ws;
        ws.width = k % 2 == 0 ? request.width : request.depth;
        ws.height = request.height;
        // Rounded to the nearest whole: 0.15 of a 3 x 4 wall is 1.8, so 2 obstacles.
        ws.obstacles = static_cast<int>(std::lround(request.obstacleDensity * ws.width * ws.height));
        ws.gems = request.gemsPerWall;
        ws.minSlides = request.minSlides;
        ws.maxSlides = request.maxSlides;
        ws.maxStates = request.maxStates;
        std::optional<GeneratedWall> wall = MakeWall(ws, attempts);
        if (!wall) return std::nullopt;
        level.sides.push_back(ToSide(wall->wall));
        out.minimumSlides += wall->solution.Length();
        out.paintableCells += wall->wall.PaintableCount();
    }
    if (request.challenging) level.totalAllowedMovements = out.minimumSlides + request.slack;
    return out;
}

}  // namespace facadia::levels
