#include "tools/levels/Generator.h"

#include <cmath>

namespace facadia::levels {

using namespace FacadiaEditor::Scripts;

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
    return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p;
}

std::optional<GeneratedWall> Generator::MakeWall(const WallRequest& request, int attempts) {
    const int cells = request.width * request.height;
    if (request.width <= 0 || request.height <= 0 || cells > kMaxCells || request.obstacles < 0 || request.obstacles >= cells)
        return std::nullopt;
    SolveOptions options;
    options.maxStates = request.maxStates;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        Wall w;
        w.width = request.width;
        w.height = request.height;
        w.block.assign(static_cast<std::size_t>(cells), 0);
        w.gem.assign(static_cast<std::size_t>(cells), 0);
        for (int placed = 0; placed < request.obstacles;) {
            const auto i = static_cast<std::size_t>(_rng.Below(cells));
            if (!w.block[i]) {
                w.block[i] = 1;
                ++placed;
            }
        }
        std::vector<int> open;
        for (int i = 0; i < cells; ++i)
            if (!w.block[static_cast<std::size_t>(i)]) open.push_back(i);
        const int start = open[static_cast<std::size_t>(_rng.Below(static_cast<int>(open.size())))];
        w.startX = start % w.width;
        w.startY = start / w.width;
        for (int placed = 0; placed < request.gems && placed + 1 < static_cast<int>(open.size());) {
            const int i = open[static_cast<std::size_t>(_rng.Below(static_cast<int>(open.size())))];
            if (i != start && !w.gem[static_cast<std::size_t>(i)]) {
                w.gem[static_cast<std::size_t>(i)] = 1;
                ++placed;
            }
        }
        if (_made.count(w.Draw())) continue;
        Solver solver(w);
        if (!solver.CanPaintAll()) continue;
        Solution s = solver.Solve(options);
        if (!s.Solved() || !s.minimal) continue;
        if (s.Length() < request.minSlides || s.Length() > request.maxSlides) continue;
        _made.insert(w.Draw());
        return GeneratedWall{std::move(w), std::move(s)};
    }
    return std::nullopt;
}

LevelSide Generator::ToSide(const Wall& wall) {
    LevelSide side(wall.width, wall.height);
    for (int x = 0; x < wall.width; ++x)
        for (int y = 0; y < wall.height; ++y) {
            const auto i = static_cast<std::size_t>(wall.Index(x, y));
            std::string& code = side[x][static_cast<std::size_t>(y)];
            if (wall.block[i]) code = kBlockCodes[_rng.Below(4)];
            else if (wall.gem[i]) code = "gem";
            else if (_rng.Chance(0.08)) code = "window";  // a painted window frame, not an obstacle
        }
    side.spongePosition = {wall.startX, wall.startY};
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
        ws.obstacles = static_cast<int>(std::lround(request.obstacleDensity * ws.width * ws.height));
        ws.gems = request.gemsPerWall;
        ws.minSlides = request.minSlides;
        ws.maxSlides = request.maxSlides;
        ws.maxStates = request.maxStates;
        std::optional<GeneratedWall> wall = MakeWall(ws, attempts);
        if (!wall) return std::nullopt;
        level.sides.push_back(ToSide(wall->wall));
        out.minimumSlides += wall->solution.Length();
        out.paintableCells += PopCount(wall->wall.Paintable());
    }
    if (request.challenging) level.totalAllowedMovements = out.minimumSlides + request.slack;
    return out;
}

}  // namespace facadia::levels
