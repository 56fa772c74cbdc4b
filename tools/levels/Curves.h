#pragma once
// The shipped level sets as generator requests: one request per level number, so a set can be
// regenerated exactly (same seed, same files) and its difficulty curve read off the code.
//
//   main         Levels_0: 3 x 4 walls with a couple of obstacles growing to 8 wide, 6 deep and
//                12 high; the minimum slides per wall rise steadily.
//   alternative  Levels_1: the other arm of the level-group test; it climbs faster in height
//                first and keeps obstacles denser, widening later.
//   challenging  ChallengingLevels_0: budgets from generous (minimum + 8) to exact (minimum).

#include "tools/levels/Generator.h"

#include <string>

namespace facadia::levels {

enum class Curve { Main, Alternative, Challenging };

class Curves {
public:
    /// Ready-made roofs that some levels name.
    static constexpr const char* kRoofs[] = {"Prefab/Roofs/roofDome/roofDome", "Prefab/Roofs/roofGable/roofGable"};

    /// Parses "main", "alternative" or "challenging".
    static bool Parse(const std::string& name, Curve& curve);
    /// The request for level `number` (1-based) of a set of `count` levels.
    static LevelRequest Request(Curve curve, int number, int count);
};

}  // namespace facadia::levels
