#pragma once
// The shipped level sets as generator requests: one request per level number, so a set can be
// regenerated exactly (same seed, same files) and its difficulty curve read off the code.
//
//   main         Levels_0: 3 x 4 walls with a couple of obstacles growing to 8 wide, 6 deep and
//                12 high over the opening 60 levels; the minimum slides per wall rise steadily.
//   alternative  Levels_1: the other arm of the level-group test; it climbs faster in height
//                first and keeps obstacles denser, widening later.
//   challenging  ChallengingLevels_0: budgets from generous (minimum + 8) to exact (minimum),
//                stretched over the count asked for.
//
// Past the opening both normal curves go on to level 300 (and stay there beyond): deeper and
// taller buildings, more obstacles and gems, and a rising floor under each wall's fewest slides,
// so that difficulty keeps climbing once the walls stop growing. The opening was made from one
// stream of random numbers; every level past it draws from a seed of its own (LevelSeed), so
// any stretch of them can be remade alone, in any order, and in parallel.

#include "tools/levels/Generator.h"

#include <cstdint>
#include <string>

namespace facadia::levels {

enum class Curve { Main, Alternative, Challenging };

class Curves {
public:
    /// Ready-made roofs that some levels name.
    static constexpr const char* kRoofs[] = {"Prefab/Roofs/roofDome/roofDome", "Prefab/Roofs/roofGable/roofGable"};

    /// Levels of a normal curve's opening, and the level where its long run levels off.
    static constexpr int kOpening = 60;
    static constexpr int kLongRunEnd = 300;

    /// Parses "main", "alternative" or "challenging".
    static bool Parse(const std::string& name, Curve& curve);
    /// The request for level `number` (1-based) of a set of `count` levels; the count only
    /// stretches the challenging curve, the normal ones are laid out by level number.
    static LevelRequest Request(Curve curve, int number, int count);
    /// True when level `number` of the curve draws from a seed of its own.
    static bool OwnSeed(Curve curve, int number);
    /// The seed of such a level, from the set's seed and the level's number.
    static std::uint64_t LevelSeed(std::uint64_t setSeed, int number);

private:
    // Levels 1 to 60 of the normal curves and the whole challenging curve, as they were made.
    static LevelRequest Opening(Curve curve, int number, int count);
};

}  // namespace facadia::levels
