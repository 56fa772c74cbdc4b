#pragma once
// Making solvable walls and levels, deterministically from a seed: the same seed and the same
// requests give the same files on every machine (the random numbers are the generator's own,
// not the standard library's distributions, whose output differs between libraries).

#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

#include "game/puzzle/FacadiaLevel.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace facadia::levels {

/// SplitMix64: small, fast, and the same output everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    /// The next 64 random bits.
    std::uint64_t Next();
    /// Uniform in [0, n) for n >= 1.
    int Below(int n);
    /// True with probability p.
    bool Chance(double p);

private:
    std::uint64_t _state;
};

struct WallRequest {
    int width = 3;
    int height = 4;
    int obstacles = 2;
    int gems = 0;
    /// Accepted minimum slides, inclusive.
    int minSlides = 1;
    int maxSlides = 1000;
    /// Walls whose minimum cannot be proven within this many states are passed over.
    std::size_t maxStates = std::size_t{1} << 18;
};

struct GeneratedWall {
    Building::Wall wall;
    Building::Solution solution;
};

struct LevelRequest {
    int width = 3;
    int depth = 3;
    int height = 4;
    /// Share of cells that are obstacles, 0..1.
    double obstacleDensity = 0.15;
    int gemsPerWall = 0;
    /// Accepted minimum slides per wall, inclusive.
    int minSlides = 1;
    int maxSlides = 1000;
    FacadiaEditor::Scripts::BuildingType type = FacadiaEditor::Scripts::BuildingType::Normal;
    std::string roof;
    bool challenging = false;
    bool requireAd = false;
    /// Challenging levels: the budget is the proven minimum plus this.
    int slack = 0;
    std::size_t maxStates = std::size_t{1} << 18;
};

struct GeneratedLevel {
    FacadiaEditor::Scripts::FacadiaLevel level;
    int minimumSlides = 0;
    int paintableCells = 0;
};

class Generator {
public:
    static constexpr const char* kBlockCodes[] = {"blockBrick", "blockWindow", "blockPlant", "blockAC"};

    explicit Generator(std::uint64_t seed) : _rng(seed) {}

    /// A wall meeting `request` whose minimum is proven, or nothing after `attempts` tries.
    std::optional<GeneratedWall> MakeWall(const WallRequest& request, int attempts = 4000);
    /// The level side of a wall, with obstacle and decoration codes picked at random.
    FacadiaEditor::Scripts::LevelSide ToSide(const Building::Wall& wall);
    /// A level meeting `request`, none of whose walls was made before by this generator.
    std::optional<GeneratedLevel> MakeLevel(const LevelRequest& request, int attempts = 4000);

private:
    Rng _rng;
    std::set<std::string> _made;  // drawings of the walls handed out, so no wall repeats
};

}  // namespace facadia::levels
